#include "mail/received_message.h"

#include <gmime/gmime.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

#include "commands/byte_encodings.h"
#include "files/text_file.h"
#include "mail/html_text.h"
#include "text/utf8.h"

namespace tabiro::mail {
namespace {

// GLib objects released with their owner's scope.
struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using Owned = std::unique_ptr<T, Unref>;

void InitGMime() {
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    });
    return out;
}

// --- Whether the bytes are a message at all -------------------------------------------------

bool IsFieldNameChar(unsigned char c) { return c > 0x20 && c < 0x7F && c != ':'; }

// The header's field names, in order; nullopt when the text does not start with a header.
std::optional<std::vector<std::string>> HeaderFieldNames(std::string_view bytes) {
    std::vector<std::string> names;
    std::size_t at = 0;
    if (bytes.starts_with("From ")) at = std::min(bytes.find('\n'), bytes.size());  // mbox
    if (at < bytes.size() && bytes[at] == '\n') ++at;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(at, end - at);
        if (line.ends_with('\r')) line.remove_suffix(1);
        at = end + 1;
        if (line.empty()) break;  // the header's end
        if (line.find('\0') != std::string_view::npos) return std::nullopt;
        if (line.front() == ' ' || line.front() == '\t') {
            if (names.empty()) return std::nullopt;  // a continuation of nothing
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == 0 || colon == std::string_view::npos) return std::nullopt;
        std::size_t nameEnd = colon;
        while (nameEnd > 0 && (line[nameEnd - 1] == ' ' || line[nameEnd - 1] == '\t')) --nameEnd;
        const std::string_view name = line.substr(0, nameEnd);
        if (!std::ranges::all_of(name, [](char c) { return IsFieldNameChar(c); })) {
            return std::nullopt;
        }
        names.push_back(Lower(name));
    }
    if (names.empty()) return std::nullopt;
    return names;
}

std::optional<NotMail> RefusalOf(std::string_view bytes) {
    const std::optional<std::vector<std::string>> names = HeaderFieldNames(bytes);
    if (!names) {
        if (bytes.substr(0, std::min<std::size_t>(bytes.size(), 4096)).find('\0') !=
            std::string_view::npos) {
            return NotMail{
                {"not mail (binary data)", "メールではありません（文字でないデータです）。"}};
        }
        return NotMail{{"not mail (no header at the start)",
                        "メールではありません（先頭にヘッダーがありません）。"}};
    }
    constexpr std::array<std::string_view, 6> kMailFields{"from", "to",         "subject",
                                                          "date", "message-id", "sender"};
    for (const std::string& name : *names) {
        if (std::ranges::find(kMailFields, name) != kMailFields.end()) return std::nullopt;
    }
    return NotMail{{"not mail (none of the headers From, To, Subject, Date, Message-ID)",
                    "メールではありません（From、To、Subject、Date、Message-ID "
                    "のどのヘッダーもありません）。"}};
}

// --- Charsets -------------------------------------------------------------------------------

std::optional<files::FileEncoding> JapaneseCharset(std::string_view label) {
    const std::string name = Lower(label);
    for (std::string_view alias : {"iso-2022-jp", "csiso2022jp", "iso-2022-jp-2"}) {
        if (name == alias) return files::FileEncoding::Iso2022Jp;
    }
    for (std::string_view alias : {"shift_jis", "shift-jis", "sjis", "x-sjis", "windows-31j",
                                   "cp932", "ms_kanji", "csshiftjis"}) {
        if (name == alias) return files::FileEncoding::ShiftJis;
    }
    for (std::string_view alias : {"euc-jp", "x-euc-jp", "eucjp", "cseucpkdfmtjapanese"}) {
        if (name == alias) return files::FileEncoding::EucJp;
    }
    for (std::string_view alias : {"utf-8", "utf8"}) {
        if (name == alias) return files::FileEncoding::Utf8;
    }
    return std::nullopt;
}

bool IsAscii(std::string_view bytes) {
    return std::ranges::all_of(bytes, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Shift_JIS reads every byte string: bytes that start no character become stand-ins, which say
// that the bytes were not Shift_JIS after all.
bool HoldsStandIns(std::u16string_view text) {
    return std::ranges::any_of(text, [](char16_t u) { return u >= 0xF780 && u <= 0xF7FF; });
}

std::optional<std::string> DecodeJapanese(std::string_view bytes, files::FileEncoding encoding) {
    const std::optional<std::u16string> text = files::DecodeAs(bytes, encoding);
    if (!text || HoldsStandIns(*text)) return std::nullopt;
    return utf8::FromUtf16(*text);
}

// Another charset (ISO-8859-1, windows-1252, …), through iconv; nullopt when the bytes are not it.
std::optional<std::string> DecodeOther(std::string_view bytes, std::string_view label) {
    InitGMime();  // its table of charset names
    const std::string charset(label);
    gsize written = 0;
    GError* error = nullptr;
    gchar* converted =
        g_convert(bytes.data(), static_cast<gssize>(bytes.size()), "UTF-8",
                  g_mime_charset_iconv_name(charset.c_str()), nullptr, &written, &error);
    if (converted == nullptr) {
        g_clear_error(&error);
        return std::nullopt;
    }
    std::string out(converted, written);
    g_free(converted);
    return out;
}

std::string_view ShownName(files::FileEncoding encoding) {
    switch (encoding) {
        case files::FileEncoding::Iso2022Jp:
            return "ISO-2022-JP";
        case files::FileEncoding::ShiftJis:
            return "Shift_JIS";
        case files::FileEncoding::EucJp:
            return "EUC-JP";
        default:
            return "UTF-8";
    }
}

// --- The parts ------------------------------------------------------------------------------

// A part's content with its transfer encoding undone.
std::string DecodedContent(GMimePart* part) {
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    if (content == nullptr) return {};
    const Owned<GMimeStream> stream(g_mime_stream_mem_new());
    g_mime_data_wrapper_write_to_stream(content, stream.get());
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream.get()));
    return std::string(reinterpret_cast<const char*>(bytes->data), bytes->len);
}

std::string LfLines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') continue;
            out += '\n';
            continue;
        }
        out += text[i];
    }
    return out;
}

// The body without blank lines at its end, lines ended by LF.
std::string TrimmedBody(std::string_view text) {
    std::string out = LfLines(text);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ' || out.back() == '\t')) {
        out.pop_back();
    }
    if (!out.empty()) out += '\n';
    return out;
}

std::string AttachmentName(GMimeObject* object) {
    if (GMIME_IS_PART(object)) {
        if (const char* name = g_mime_part_get_filename(GMIME_PART(object))) return name;
    }
    if (GMIME_IS_MESSAGE_PART(object)) {
        GMimeMessage* inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
        if (inner != nullptr) {
            if (const char* subject = g_mime_message_get_subject(inner)) {
                return std::string("転送されたメール「") + subject + "」";
            }
        }
    }
    GMimeContentType* type = g_mime_object_get_content_type(object);
    gchar* mime = type != nullptr ? g_mime_content_type_get_mime_type(type) : nullptr;
    std::string out = std::string("名前のない添付（") + (mime != nullptr ? mime : "?") + "）";
    g_free(mime);
    return out;
}

bool IsText(GMimeObject* object, const char* subtype) {
    if (!GMIME_IS_PART(object)) return false;
    GMimeContentType* type = g_mime_object_get_content_type(object);
    return type != nullptr && g_mime_content_type_is_type(type, "text", subtype) &&
           !g_mime_part_is_attachment(GMIME_PART(object));
}

// The body is the first text/plain part that is no attachment; without one, the first HTML
// part's text. Every other part that is not another version of the body is an attachment.
class PartWalk {
  public:
    explicit PartWalk(ReceivedMessage& message) : message_(message) {}

    void Walk(GMimeObject* object) {
        if (GMIME_IS_MULTIPART(object)) {
            GMimeMultipart* multipart = GMIME_MULTIPART(object);
            GMimeContentType* type = g_mime_object_get_content_type(object);
            if (type != nullptr && g_mime_content_type_is_type(type, "multipart", "alternative")) {
                Alternative(multipart);
                return;
            }
            for (int i = 0; i < g_mime_multipart_get_count(multipart); ++i) {
                Walk(g_mime_multipart_get_part(multipart, i));
            }
            return;
        }
        if (!bodyTaken_ && IsText(object, "plain")) {
            TakeBody(GMIME_PART(object), false);
            return;
        }
        if (!bodyTaken_ && html_ == nullptr && IsText(object, "html")) {
            html_ = GMIME_PART(object);
            return;
        }
        message_.attachments.push_back(AttachmentName(object));
    }

    // The HTML's text when no plain text came.
    void Finish() {
        if (!bodyTaken_ && html_ != nullptr) TakeBody(html_, true);
    }

  private:
    // The versions of one content: the plain text is the body, else the HTML, else the first
    // version that holds parts of its own.
    void Alternative(GMimeMultipart* multipart) {
        const int count = g_mime_multipart_get_count(multipart);
        for (const char* subtype : {"plain", "html"}) {
            for (int i = 0; i < count; ++i) {
                GMimeObject* part = g_mime_multipart_get_part(multipart, i);
                if (IsText(part, subtype)) {
                    Walk(part);
                    return;
                }
            }
        }
        for (int i = 0; i < count; ++i) {
            GMimeObject* part = g_mime_multipart_get_part(multipart, i);
            if (GMIME_IS_MULTIPART(part)) {
                Walk(part);
                return;
            }
        }
    }

    void TakeBody(GMimePart* part, bool html) {
        bodyTaken_ = true;
        GMimeObject* object = GMIME_OBJECT(part);
        const char* label = g_mime_object_get_content_type_parameter(object, "charset");
        CharsetText text = DecodeCharset(DecodedContent(part), label != nullptr ? label : "");
        if (text.note) message_.notes.push_back(*text.note);
        message_.body = TrimmedBody(html ? TextOfHtml(text.utf8) : text.utf8);
        message_.bodyFromHtml = html;
    }

    ReceivedMessage& message_;
    bool bodyTaken_ = false;
    GMimePart* html_ = nullptr;
};

void Warned(gint64, GMimeParserWarning code, const gchar*, gpointer data) {
    if (code == GMIME_WARN_TRUNCATED_MESSAGE || code == GMIME_WARN_PART_WITHOUT_CONTENT ||
        code == GMIME_WARN_MALFORMED_MULTIPART) {
        *static_cast<bool*>(data) = true;
    }
}

// --- Headers -------------------------------------------------------------------------------

std::string QDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_') {
            out += ' ';
        } else if (text[i] == '=' && i + 2 < text.size() && g_ascii_isxdigit(text[i + 1]) &&
                   g_ascii_isxdigit(text[i + 2])) {
            out += static_cast<char>(g_ascii_xdigit_value(text[i + 1]) * 16 +
                                     g_ascii_xdigit_value(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A header's raw value with each encoded word in a Japanese charset written again as UTF-8, and
// its folding undone. iconv's Japanese charsets lack the NEC and IBM extension characters (①,
// ㈱) that Japanese mail is full of, so GMime then decodes the words as UTF-8 and does the rest
// (quoted names, address lists) as usual.
std::string WithJapaneseWordsAsUtf8(std::string_view raw) {
    std::string out;
    std::size_t at = 0;
    while (at < raw.size()) {
        const std::size_t start = raw.find("=?", at);
        const std::size_t charsetEnd =
            start == std::string_view::npos ? start : raw.find('?', start + 2);
        const std::size_t textEnd =
            charsetEnd == std::string_view::npos || charsetEnd + 3 > raw.size()
                ? std::string_view::npos
                : raw.find("?=", charsetEnd + 3);
        if (textEnd == std::string_view::npos || raw[charsetEnd + 2] != '?') {
            out += raw.substr(at);
            break;
        }
        out += raw.substr(at, start - at);
        at = textEnd + 2;
        const std::string_view word = raw.substr(start, at - start);
        std::string_view charset = raw.substr(start + 2, charsetEnd - start - 2);
        charset = charset.substr(0, charset.find('*'));  // a language after "*"
        const char method = static_cast<char>(g_ascii_toupper(raw[charsetEnd + 1]));
        const std::string_view text = raw.substr(charsetEnd + 3, textEnd - charsetEnd - 3);
        const std::optional<files::FileEncoding> japanese = JapaneseCharset(charset);
        std::optional<std::string> utf8;
        if (japanese && *japanese != files::FileEncoding::Utf8 &&
            (method == 'B' || method == 'Q')) {
            utf8 = DecodeJapanese(method == 'B' ? Base64Decode(text) : QDecoded(text), *japanese);
        }
        out += utf8 ? "=?UTF-8?B?" + Base64Encode(*utf8) + "?=" : std::string(word);
    }
    std::string unfolded;
    for (const char c : out) {
        if (c != '\r' && c != '\n') unfolded += c;
    }
    return unfolded;
}

const char* RawHeader(GMimeMessage* message, const char* name) {
    GMimeHeaderList* headers = g_mime_object_get_header_list(GMIME_OBJECT(message));
    GMimeHeader* header = g_mime_header_list_get_header(headers, name);
    return header != nullptr ? g_mime_header_get_raw_value(header) : nullptr;
}

std::string SubjectOf(GMimeMessage* message, GMimeParserOptions* options) {
    const char* raw = RawHeader(message, "Subject");
    if (raw == nullptr) return {};
    gchar* decoded = g_mime_utils_header_decode_text(options, WithJapaneseWordsAsUtf8(raw).c_str());
    std::string out = decoded != nullptr ? decoded : "";
    g_free(decoded);
    // The folding's white space at the start.
    out.erase(0, out.find_first_not_of(" \t"));
    return out;
}

std::optional<SentAt> DateOf(GMimeMessage* message) {
    GDateTime* date = g_mime_message_get_date(message);
    if (date == nullptr) return std::nullopt;
    return SentAt{g_date_time_to_unix(date),
                  static_cast<int>(g_date_time_get_utc_offset(date) / G_TIME_SPAN_MINUTE)};
}

void TakeSender(GMimeMessage* message, GMimeParserOptions* options, ReceivedMessage& out) {
    const char* raw = RawHeader(message, "From");
    if (raw == nullptr) return;
    const Owned<InternetAddressList> from(
        internet_address_list_parse(options, WithJapaneseWordsAsUtf8(raw).c_str()));
    if (!from || internet_address_list_length(from.get()) == 0) return;
    InternetAddress* address = internet_address_list_get_address(from.get(), 0);
    if (const char* name = internet_address_get_name(address)) out.fromName = name;
    if (INTERNET_ADDRESS_IS_MAILBOX(address)) {
        if (const char* mailbox =
                internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address))) {
            out.fromAddress = mailbox;
        }
    }
}

}  // namespace

CharsetText DecodeCharset(std::string_view bytes, std::string_view label) {
    const std::optional<files::FileEncoding> japanese = JapaneseCharset(label);
    std::optional<std::string> text;
    if (japanese) {
        text = DecodeJapanese(bytes, *japanese);
    } else if (IsAscii(bytes) && bytes.find('\x1B') == std::string_view::npos) {
        text = std::string(bytes);
    } else if (!label.empty() && Lower(label) != "us-ascii") {
        text = DecodeOther(bytes, label);
    }
    if (text) return {std::move(*text), std::nullopt};
    // The label is wrong, or missing: the encoding the bytes read as.
    const files::FileEncoding guessed = files::DetectEncoding(bytes);
    const std::optional<std::u16string> read = files::DecodeAs(bytes, guessed);
    CharsetText out{read ? utf8::FromUtf16(*read) : std::string(), std::nullopt};
    const std::string shown(ShownName(guessed));
    if (label.empty()) {
        out.note = Note{"no charset was given: read as " + shown,
                        "文字コードの指定がないため、" + shown + " として読みました。"};
    } else {
        out.note =
            Note{"the charset was said to be \"" + std::string(label) + "\": read as " + shown,
                 "文字コードは「" + std::string(label) + "」と書かれていましたが、" + shown +
                     " として読みました。"};
    }
    return out;
}

std::variant<ReceivedMessage, NotMail> ReadReceivedMessage(std::string_view bytes) {
    if (std::optional<NotMail> refused = RefusalOf(bytes)) return *refused;
    InitGMime();
    std::size_t start = 0;
    if (bytes.starts_with("From ")) start = std::min(bytes.find('\n'), bytes.size() - 1) + 1;
    const std::string_view message = bytes.substr(start);

    const Owned<GMimeStream> stream(
        g_mime_stream_mem_new_with_buffer(message.data(), message.size()));
    const Owned<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    GMimeParserOptions* options = g_mime_parser_options_new();
    bool truncated = false;
    g_mime_parser_options_set_warning_callback(options, Warned, &truncated);
    // 8-bit headers written without encoded words: the encodings of Japanese mail.
    const char* fallback[] = {"UTF-8", "iso-2022-jp", "shift_jis", "euc-jp", nullptr};
    g_mime_parser_options_set_fallback_charsets(options, fallback);
    g_mime_parser_options_set_rfc2047_compliance_mode(options, GMIME_RFC_COMPLIANCE_LOOSE);
    const Owned<GMimeMessage> parsed(g_mime_parser_construct_message(parser.get(), options));
    if (!parsed) {
        g_mime_parser_options_free(options);
        return NotMail{{"cannot be read as mail", "メールとして読めませんでした。"}};
    }
    ReceivedMessage out;
    TakeSender(parsed.get(), options, out);
    out.subject = SubjectOf(parsed.get(), options);
    g_mime_parser_options_free(options);
    out.date = DateOf(parsed.get());
    if (GMimeObject* body = g_mime_message_get_mime_part(parsed.get())) {
        PartWalk walk(out);
        walk.Walk(body);
        walk.Finish();
    }
    if (out.bodyFromHtml)
        out.notes.insert(out.notes.begin(), Note{"the text was taken out of the HTML body",
                                                 "HTML の本文から文字を取り出しました。"});
    if (truncated) {
        out.notes.push_back(Note{"the message is cut short", "メールが途中で切れています。"});
    }
    // What GMime leaves of header bytes that no fallback charset reads stays as it came.
    for (std::string* text : {&out.fromName, &out.fromAddress, &out.subject, &out.body}) {
        *text = utf8::Repaired(*text);
    }
    for (std::string& name : out.attachments) name = utf8::Repaired(name);
    return out;
}

}  // namespace tabiro::mail
