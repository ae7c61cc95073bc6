#include "update/version_file.h"

#include "text/decimal.h"
#include "text/sjis.h"

namespace tabiro {

std::optional<float> ServerVersionValue(std::string_view line) {
    std::string kept;
    for (char c : line) {
        if ((c >= '0' && c <= '9') || (c == '.' && !kept.empty())) kept.push_back(c);
    }
    // Two dots, as in "1.2.3", make no number; a leading dot is already dropped in the loop, so
    // ".5" reads as 5.
    if (kept.empty() || kept.find('.') != kept.rfind('.')) return std::nullopt;
    return static_cast<float>(ParseDecimal(kept));
}

VersionFile ReadVersionFile(std::string_view body, float programVersion) {
    constexpr std::size_t kMaxVersion = 6;
    if (body.size() > kMaxVersionFileBytes) body = {};
    VersionFile file;
    if (SjisPos(body, kCrLf, 0) != 0) {
        file.serverVersionText = CutToken(kCrLf, body);
        if (SjisPos(body, kCrLf, 0) != 0) file.archiveUrl = std::string(CutToken(kCrLf, body));
    } else {
        file.serverVersionText = body;
    }
    const std::string_view line1 = file.serverVersionText;
    float value = 0;
    if (!line1.empty() && line1.size() <= kMaxVersion)
        value = ServerVersionValue(line1).value_or(0);
    file.newer = value > programVersion;
    return file;
}

}  // namespace tabiro
