/*
 * Finds where a message's header ends and collects its field names, reading line by line after
 * lone CRs become LF. Each header line is a field, a continuation of the field before, or an mbox
 * "From " line that is skipped. After at least one field, it may also be the first line of a body
 * that has no blank line before it. The copied header lines and all bytes after them make up the
 * layout's bytes.
 */
#include "mail/message_layout.h"

#include <algorithm>

#include "mail/charset_text.h"

namespace tabiro::mail {
namespace {

bool IsFieldNameChar(unsigned char c) { return c > 0x20 && c < 0x7F && c != ':'; }

// The field's name, lower case; nullopt when the line is no "Name: value".
std::optional<std::string> FieldName(std::string_view line) {
    // The name ends at the first colon, with white space before it dropped, so "Subject :" gives
    // "subject".
    const std::size_t colon = line.find(':');
    if (colon == 0 || colon == std::string_view::npos) return std::nullopt;
    std::size_t nameEnd = colon;
    while (nameEnd > 0 && (line[nameEnd - 1] == ' ' || line[nameEnd - 1] == '\t')) --nameEnd;
    const std::string_view name = line.substr(0, nameEnd);
    // A control, space or non-ASCII byte in the name makes the line no field.
    if (!std::ranges::all_of(name, [](char c) { return IsFieldNameChar(c); })) {
        return std::nullopt;
    }
    return AsciiLower(name);
}

// Old Mac mail ends its lines in CR alone.
std::string WithLoneCrAsLf(std::string_view bytes) {
    std::string out(bytes);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // A CR before LF stays, so CRLF passes unchanged; "a\rb" becomes "a\nb".
        if (out[i] == '\r' && (i + 1 == out.size() || out[i + 1] != '\n')) out[i] = '\n';
    }
    return out;
}

}  // namespace

std::optional<MessageLayout> LayOutMessage(std::string_view bytes) {
    const std::string lines = WithLoneCrAsLf(bytes);
    MessageLayout layout;
    std::size_t at = 0;
    while (at < lines.size()) {
        std::size_t end = lines.find('\n', at);
        end = end == std::string::npos ? lines.size() : end + 1;
        const std::string_view withEnd = std::string_view(lines).substr(at, end - at);
        // line is the content without its line end; withEnd keeps the end for copying.
        std::string_view line = withEnd.substr(0, withEnd.find_first_of("\r\n"));
        if (line.empty()) break;  // the header's end
        if (line.find('\0') != std::string_view::npos) return std::nullopt;
        if (line.front() == ' ' || line.front() == '\t') {
            if (layout.fieldNames.empty()) return std::nullopt;  // a continuation of nothing
        } else if (std::optional<std::string> name = FieldName(line)) {
            layout.fieldNames.push_back(std::move(*name));
        } else if (line.starts_with("From ")) {  // an mbox line, where it stands
            at = end;
            continue;
        } else if (layout.fieldNames.empty()) {
            return std::nullopt;
        } else {
            // The body starts without the blank line.
            layout.bytes +=
                withEnd.substr(line.size()).empty() ? "\n" : withEnd.substr(line.size());
            break;
        }
        layout.bytes += withEnd;
        at = end;
    }
    // Input that is empty or holds only "From " lines gives no fields.
    if (layout.fieldNames.empty()) return std::nullopt;
    layout.bytes += std::string_view(lines).substr(at);
    return layout;
}

}  // namespace tabiro::mail
