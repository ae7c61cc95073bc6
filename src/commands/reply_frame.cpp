/*
 * Builds a Shift_JIS reply draft around a received message: an address block for the sender found
 * in the message, an optional seasonal opening, the greeting and the writer's introduction, an
 * empty answer area, the existing text, a closing phrase and a signature. The head is built in
 * UTF-8 and encoded once, while the body and signature are copied as bytes. OwnSignatureStart
 * places the closing before a signature the draft already holds, so no second one is added.
 */
#include "commands/reply_frame.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "commands/addressee.h"
#include "commands/mail_signature.h"
#include "commands/quoted_lines.h"
#include "text/cp932.h"
#include "text/sjis.h"

namespace tabiro {
namespace {

constexpr std::string_view kGreeting = "お世話になっております。";
constexpr std::string_view kClosing = "引き続きよろしくお願いいたします。";
constexpr std::string_view kOwnNameMarker = "〔名前〕";

// The received message's lines in UTF-8: the first level of the quotation, or every line.
std::vector<std::string> ReceivedLines(std::string_view text) {
    const std::vector<QuotedLine> lines = SplitQuotedLines(text);
    bool quoted = false;
    // A text with any quoted line is a reply, and only its first quotation level counts as the
    // received message.
    for (const QuotedLine& line : lines) quoted = quoted || line.Quoted();
    std::vector<std::string> received;
    for (const QuotedLine& line : lines) {
        if (!quoted || line.prefix.levels == 1) received.push_back(ContentUtf8(line));
    }
    return received;
}

std::string Utf8(std::string_view sjis) { return cp932::DecodeToUtf8(sjis); }

// The frame's UTF-8 (its parts read from Shift_JIS) back in Shift_JIS.
std::string Sjis(std::string_view utf8) {
    cp932::Encoded encoded = cp932::EncodeFromUtf8(utf8);
    if (encoded.error) throw std::logic_error("a part of the frame has no Shift_JIS form");
    return std::move(encoded.bytes);
}

bool AtLineStart(std::string_view text, std::size_t at) { return at == 0 || text[at - 1] == '\n'; }

// The user's signature as set, where it stands whole at the start of an unquoted line.
std::size_t SetSignatureStart(std::string_view text, std::string_view signature) {
    // Trailing line ends are dropped so the signature matches where it is followed by a line end
    // or the end of the text.
    while (!signature.empty() && (signature.back() == '\n' || signature.back() == '\r')) {
        signature.remove_suffix(1);
    }
    if (signature.empty()) return std::string_view::npos;
    // Searching again from at + 1 reaches every occurrence until one starts a line and ends at a
    // line end.
    for (std::size_t at = text.find(signature); at != std::string_view::npos;
         at = text.find(signature, at + 1)) {
        const std::size_t end = at + signature.size();
        if (AtLineStart(text, at) &&
            (end == text.size() || text[end] == '\r' || text[end] == '\n')) {
            return at;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::size_t OwnSignatureStart(std::string_view text, std::string_view signature) {
    std::size_t start = SetSignatureStart(text, signature);
    const std::vector<QuotedLine> lines = SplitQuotedLines(text);
    const bool reply = std::ranges::any_of(lines, [](const QuotedLine& l) { return l.Quoted(); });
    if (!reply) return start;
    // Walking from the end finds the last unquoted delimiter line; min keeps the earlier of it and
    // the set signature, and picks the delimiter when the signature was not found (npos).
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (line->Quoted() || !IsSignatureDelimiter(ContentUtf8(*line))) continue;
        return std::min(start, static_cast<std::size_t>(line->bytes.data() - text.data()));
    }
    return start;
}

FramedReply FrameReply(std::string_view text, const ReplyProfile& profile,
                       const CalendarDate& date) {
    if (!IsValidDate(date)) throw std::invalid_argument("no such date");
    const std::string ownCompany = Utf8(profile.company);
    const Addressee sender = FindSender(ReceivedLines(text), ownCompany);

    std::string head;
    for (const std::string& line : AddressBlock(sender)) head += line + "\r\n";
    head += "\r\n";
    if (profile.formal) {
        head += std::string(SeasonalPhrase(date)) + "、" +
                // A person known by name alone is wished well as a person.
                (sender.kind == Addressee::Kind::Person && sender.company.empty() &&
                         !sender.name.empty()
                     ? "ますますご清祥のこととお慶び申し上げます。"
                     : "貴社ますますご清栄のこととお慶び申し上げます。") +
                "\r\n";
    }
    head += std::string(kGreeting) + "\r\n";
    // Without a set name, the head gets the marker, which the returned selection then covers.
    const std::string ownName =
        profile.name.empty() ? std::string(kOwnNameMarker) : Utf8(profile.name);
    head += (ownCompany.empty() ? ownName : ownCompany + "の" + ownName) + "です。\r\n\r\n";
    const std::string headBytes = Sjis(head);
    FramedReply framed;
    framed.text = headBytes;
    // answer is the offset just past the head, where the two line ends open the area the writer
    // types into.
    const std::size_t answer = framed.text.size();
    framed.text += "\r\n\r\n";
    // A draft that holds its writer's signature already gets the closing before it, and no
    // second one.
    const std::size_t ownSignature = OwnSignatureStart(text, profile.signature);
    // With npos, substr keeps the whole text as the body.
    std::string_view body = text.substr(0, ownSignature);
    if (ownSignature != std::string_view::npos) {
        while (body.ends_with("\r\n\r\n")) body.remove_suffix(2);
    }
    framed.text.append(body);
    if (!body.empty() && !body.ends_with("\r\n")) framed.text += "\r\n";
    framed.text += Sjis("\r\n" + std::string(kClosing) + "\r\n");
    const std::string_view signature = ownSignature != std::string_view::npos
                                           ? text.substr(ownSignature)
                                           : std::string_view(profile.signature);
    if (!signature.empty()) {
        framed.text += "\r\n";
        framed.text.append(signature);
        if (!signature.ends_with("\r\n")) framed.text += "\r\n";
    }

    const std::string open = Sjis("〔");
    const std::string close = Sjis("〕");
    // SjisPos counts from 1, 0 when not found.
    if (const std::size_t marker = SjisPos(headBytes, open); marker != 0) {
        // Example: with the marker at the head's start, 〔 is found at 1, so the selection starts
        // at 0; 〕 is found at 7 in the rest, and the length is 7 - 1 + 2 = 8.
        framed.selectionStart = marker - 1;
        framed.selectionLength =
            SjisPos(std::string_view(headBytes).substr(marker - 1), close) - 1 + close.size();
    } else {
        framed.selectionStart = answer;
    }
    return framed;
}

}  // namespace tabiro
