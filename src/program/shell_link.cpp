/*
 * Reads the target path a Windows shell link records and follows chains of links for dropped
 * files. ShellLinkTarget checks the header, skips the target ID list, and reads the local base
 * path and common suffix from the link info, preferring the UTF-16 copies over code-page strings.
 * ResolveDroppedPath reads each .lnk file in turn and feeds its target back in until the path is
 * no link.
 */
#include "program/shell_link.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "io/file_io.h"
#include "text/cp932.h"
#include "text/utf8.h"

namespace tabiro {
namespace {

constexpr std::uint32_t kHeaderSize = 0x4C;
constexpr std::string_view kLinkClsid{
    "\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16};
constexpr std::uint32_t kHasLinkTargetIdList = 0x1;
constexpr std::uint32_t kHasLinkInfo = 0x2;
constexpr std::uint32_t kVolumeIdAndLocalBasePath = 0x1;
// ResolveDroppedPath follows at most one more link than this before giving up.
constexpr int kMaxLinkHops = 32;

// Little-endian reads that never go past the end.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    std::optional<std::uint32_t> U32(std::size_t at) const { return Read(at, 4); }
    std::optional<std::uint32_t> U16(std::size_t at) const { return Read(at, 2); }

  private:
    std::optional<std::uint32_t> Read(std::size_t at, std::size_t width) const {
        // Written as a subtraction so that at + width cannot overflow.
        if (at > bytes_.size() || bytes_.size() - at < width) return std::nullopt;
        std::uint32_t value = 0;
        // Little-endian: the last byte is shifted in first, so 4C 00 00 00 reads as 0x4C.
        for (std::size_t i = width; i-- > 0;) {
            value = (value << 8) | static_cast<unsigned char>(bytes_[at + i]);
        }
        return value;
    }
    std::string_view bytes_;
};

// A zero-ended string of the system code page within [at, end), as UTF-8.
std::optional<std::string> AnsiString(std::string_view bytes, std::size_t at, std::size_t end) {
    if (at >= end) return std::nullopt;
    const std::string_view area = bytes.substr(at, end - at);
    const std::size_t zero = area.find('\0');
    // A string whose zero does not fall inside the link info is not taken.
    if (zero == std::string_view::npos) return std::nullopt;
    return utf8::FromUtf16(cp932::Decode(area.substr(0, zero), cp932::LineBreaks::AsIs));
}

// A zero-ended UTF-16LE string within [at, end), as UTF-8.
std::optional<std::string> UnicodeString(std::string_view bytes, std::size_t at, std::size_t end) {
    std::u16string text;
    // A half unit at the end is not read; running out before a zero unit gives nullopt.
    for (std::size_t i = at; i + 1 < end; i += 2) {
        const auto unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                (static_cast<unsigned char>(bytes[i + 1]) << 8));
        if (unit == 0) return utf8::FromUtf16(text);
        text.push_back(unit);
    }
    return std::nullopt;
}

bool EndsInLnk(const std::filesystem::path& path) {
    std::string name = path.filename().string();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name.ends_with(".lnk");
}

}  // namespace

std::optional<std::string> ShellLinkTarget(std::string_view bytes) {
    const Reader read(bytes);
    // Input shorter than four bytes fails the size check first, so substr is never reached with
    // it.
    if (read.U32(0) != kHeaderSize || bytes.substr(4, 16) != kLinkClsid) return std::nullopt;
    // Missing flags count as none, which ends in nullopt below for lack of link info.
    const std::uint32_t flags = read.U32(0x14).value_or(0);
    std::size_t at = kHeaderSize;
    if (flags & kHasLinkTargetIdList) {
        const auto idListSize = read.U16(at);
        if (!idListSize) return std::nullopt;
        at += 2 + *idListSize;
    }
    if (!(flags & kHasLinkInfo)) return std::nullopt;

    const auto infoSize = read.U32(at);
    const auto infoHeaderSize = read.U32(at + 4);
    const auto infoFlags = read.U32(at + 8);
    const auto baseOffset = read.U32(at + 16);
    const auto suffixOffset = read.U32(at + 24);
    if (!infoSize || !infoHeaderSize || !infoFlags || !baseOffset || !suffixOffset) {
        return std::nullopt;
    }
    // The reads at at + 24 succeeded, so at lies within bytes and the subtraction cannot wrap.
    if (*infoSize > bytes.size() - at || !(*infoFlags & kVolumeIdAndLocalBasePath)) {
        return std::nullopt;
    }
    const std::size_t end = at + *infoSize;
    std::optional<std::string> base;
    std::optional<std::string> suffix;
    // Offsets in the link info count from its start, which is why at is added to each of them.
    if (*infoHeaderSize >= 0x24) {  // the link also records the paths in UTF-16
        const auto baseUnicode = read.U32(at + 28);
        const auto suffixUnicode = read.U32(at + 32);
        if (baseUnicode && *baseUnicode != 0) base = UnicodeString(bytes, at + *baseUnicode, end);
        if (suffixUnicode && *suffixUnicode != 0) {
            suffix = UnicodeString(bytes, at + *suffixUnicode, end);
        }
    }
    // The code-page copies are read only where a UTF-16 one is absent or unreadable.
    if (!base) base = AnsiString(bytes, at + *baseOffset, end);
    if (!suffix && *suffixOffset != 0) suffix = AnsiString(bytes, at + *suffixOffset, end);
    if (!base || base->empty()) return std::nullopt;
    return *base + suffix.value_or("");
}

std::optional<std::filesystem::path> ResolveDroppedPath(const std::filesystem::path& path) {
    std::filesystem::path current = path;
    std::set<std::filesystem::path> seen;
    std::error_code ec;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        // A missing or unreadable path leaves both tests false and comes back unchanged.
        if (std::filesystem::is_directory(current, ec) ||
            !std::filesystem::is_regular_file(current, ec) || !EndsInLnk(current)) {
            return current;
        }
        const auto canonical = std::filesystem::weakly_canonical(current, ec);
        // Keyed by the canonical form so two spellings of one link count as the same; when
        // canonicalizing fails the path itself is used.
        if (!seen.insert(ec ? current : canonical).second) return std::nullopt;  // a loop
        const std::optional<std::string> bytes = ReadWholeFile(current);
        if (!bytes) return std::nullopt;
        const std::optional<std::string> target = ShellLinkTarget(*bytes);
        if (!target) return std::nullopt;
        current = std::filesystem::path(*target);
    }
    // Reached after kMaxLinkHops + 1 links have been followed, even if the last target is no link.
    return std::nullopt;
}

}  // namespace tabiro
