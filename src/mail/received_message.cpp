#include "mail/received_message.h"

#include <gmime/gmime.h>

#include <algorithm>
#include <array>
#include <memory>

#include "mail/encoded_words.h"
#include "mail/gmime_once.h"
#include "mail/html_text.h"
#include "mail/message_layout.h"
#include "text/utf8.h"

namespace tabiro::mail {
namespace {

// GLib objects released with their owner's scope.
struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using Owned = std::unique_ptr<T, Unref>;

// --- Whether the bytes are a message at all -------------------------------------------------

// The message laid out for the parser, or why it is not mail.
std::variant<MessageLayout, NotMail> LayoutOrRefusal(std::string_view bytes) {
    std::optional<MessageLayout> layout = LayOutMessage(bytes);
    if (!layout) {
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
    for (const std::string& name : layout->fieldNames) {
        if (std::ranges::find(kMailFields, name) != kMailFields.end()) return std::move(*layout);
    }
    return NotMail{{"not mail (none of the headers From, To, Subject, Date, Message-ID)",
                    "メールではありません（From、To、Subject、Date、Message-ID "
                    "のどのヘッダーもありません）。"}};
}

// --- The parts ------------------------------------------------------------------------------

std::string BytesOf(GMimeStream* stream) {
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream));
    return std::string(reinterpret_cast<const char*>(bytes->data), bytes->len);
}

// Base64 comes in groups of four characters: a text with one left over was never Base64.
bool CannotBeBase64(std::string_view text) {
    const auto symbols = std::ranges::count_if(
        text, [](char c) { return g_ascii_isalnum(c) || c == '+' || c == '/'; });
    return symbols % 4 == 1;
}

// A part's content with its transfer encoding undone; a text labelled Base64 that cannot be is
// taken as it came, as mail readers show it.
std::string DecodedContent(GMimePart* part) {
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    if (content == nullptr) return {};
    const Owned<GMimeStream> stream(g_mime_stream_mem_new());
    g_mime_data_wrapper_write_to_stream(content, stream.get());
    if (g_mime_data_wrapper_get_encoding(content) == GMIME_CONTENT_ENCODING_BASE64) {
        const Owned<GMimeStream> raw(g_mime_stream_mem_new());
        GMimeStream* encoded = g_mime_data_wrapper_get_stream(content);
        g_mime_stream_reset(encoded);
        g_mime_stream_write_to_stream(encoded, raw.get());
        if (std::string text = BytesOf(raw.get()); CannotBeBase64(text)) return text;
    }
    return BytesOf(stream.get());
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

// Whether a version of an alternative is, or holds, text of the subtype.
bool HoldsText(GMimeObject* object, const char* subtype) {
    if (!GMIME_IS_MULTIPART(object)) return IsText(object, subtype);
    GMimeMultipart* multipart = GMIME_MULTIPART(object);
    for (int i = 0; i < g_mime_multipart_get_count(multipart); ++i) {
        if (HoldsText(g_mime_multipart_get_part(multipart, i), subtype)) return true;
    }
    return false;
}

// A Content-Type that names no subtype ("text") is invalid, and an invalid one means text/plain
// (RFC 2045, 5.2); GMime takes it for application/octet-stream, and drops its parameters.
void TakeInvalidTypeAsPlainText(GMimeObject*, GMimeObject* object, gpointer) {
    if (!GMIME_IS_PART(object)) return;
    const char* raw = g_mime_object_get_header(object, "Content-Type");
    if (raw == nullptr) return;
    const std::string_view value(raw);
    const std::size_t parameters = std::min(value.find(';'), value.size());
    if (value.substr(0, parameters).find('/') != std::string_view::npos) return;
    const std::string mended = "text/plain" + std::string(value.substr(parameters));
    GMimeContentType* type = g_mime_content_type_parse(nullptr, mended.c_str());
    g_mime_object_set_content_type(object, type);
    g_object_unref(type);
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
    // The versions of one content: the one that is or holds plain text is the body, else the
    // HTML, else the first version that holds parts of its own.
    void Alternative(GMimeMultipart* multipart) {
        const int count = g_mime_multipart_get_count(multipart);
        for (const char* subtype : {"plain", "html"}) {
            for (int i = 0; i < count; ++i) {
                GMimeObject* part = g_mime_multipart_get_part(multipart, i);
                if (HoldsText(part, subtype)) {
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

struct ParserFindings {
    bool truncated = false;
    bool tooDeep = false;  // past GMime's limit of nesting: what lies deeper is not parsed
};

void Warned(gint64, GMimeParserWarning code, const gchar*, gpointer data) {
    auto& findings = *static_cast<ParserFindings*>(data);
    if (code == GMIME_WARN_TRUNCATED_MESSAGE || code == GMIME_WARN_PART_WITHOUT_CONTENT ||
        code == GMIME_WARN_MALFORMED_MULTIPART) {
        findings.truncated = true;
    }
    if (code == GMIME_CRIT_NESTING_OVERFLOW) findings.tooDeep = true;
}

// --- Headers -------------------------------------------------------------------------------

const char* RawHeader(GMimeMessage* message, const char* name) {
    GMimeHeaderList* headers = g_mime_object_get_header_list(GMIME_OBJECT(message));
    GMimeHeader* header = g_mime_header_list_get_header(headers, name);
    return header != nullptr ? g_mime_header_get_raw_value(header) : nullptr;
}

// The subject's encoded words decoded here, each on its own; GMime reads what stands between
// them (8-bit bytes through the fallback charsets).
std::string SubjectOf(GMimeMessage* message, GMimeParserOptions* options) {
    const char* raw = RawHeader(message, "Subject");
    if (raw == nullptr) return {};
    std::string out;
    for (const HeaderPiece& piece : HeaderPieces(raw)) {
        if (piece.decoded) {
            out += piece.text;
            continue;
        }
        gchar* decoded = g_mime_utils_header_decode_text(options, piece.text.c_str());
        out += decoded != nullptr ? decoded : "";
        g_free(decoded);
    }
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
        internet_address_list_parse(options, WithEncodedWordsAsOneUtf8Word(raw).c_str()));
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

std::variant<ReceivedMessage, NotMail> ReadReceivedMessage(std::string_view bytes) {
    std::variant<MessageLayout, NotMail> laidOut = LayoutOrRefusal(bytes);
    if (NotMail* refused = std::get_if<NotMail>(&laidOut)) return *refused;
    const std::string& message = std::get<MessageLayout>(laidOut).bytes;
    InitGMime();

    const Owned<GMimeStream> stream(
        g_mime_stream_mem_new_with_buffer(message.data(), message.size()));
    const Owned<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    GMimeParserOptions* options = g_mime_parser_options_new();
    ParserFindings findings;
    g_mime_parser_options_set_warning_callback(options, Warned, &findings);
    // 8-bit headers written without encoded words: the encodings of Japanese mail.
    const char* fallback[] = {"UTF-8", "iso-2022-jp", "shift_jis", "euc-jp", nullptr};
    g_mime_parser_options_set_fallback_charsets(options, fallback);
    g_mime_parser_options_set_rfc2047_compliance_mode(options, GMIME_RFC_COMPLIANCE_LOOSE);
    const Owned<GMimeMessage> parsed(g_mime_parser_construct_message(parser.get(), options));
    if (!parsed) {
        g_mime_parser_options_free(options);
        return NotMail{{"cannot be read as mail", "メールとして読めませんでした。"}};
    }
    g_mime_message_foreach(parsed.get(), TakeInvalidTypeAsPlainText, nullptr);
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
    if (findings.truncated) {
        out.notes.push_back(Note{"the message is cut short", "メールが途中で切れています。"});
    }
    if (findings.tooDeep) {
        out.notes.push_back(Note{"parts nested deeper than 1,024 levels were not read",
                                 "1,024 段より深く入れ子になった部分は読んでいません。"});
    }
    // What GMime leaves of header bytes that no fallback charset reads stays as it came.
    for (std::string* text : {&out.fromName, &out.fromAddress, &out.subject, &out.body}) {
        *text = utf8::Repaired(*text);
    }
    for (std::string& name : out.attachments) name = utf8::Repaired(name);
    return out;
}

}  // namespace tabiro::mail
