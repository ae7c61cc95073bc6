/*
 * Writes and reads the files of history states. EncodeWholeState keeps a text raw when it can and
 * tags it otherwise, while EncodeStateDifference stores only the bytes between the ends
 * FindSharedEnds found shared with a whole base. DecodeState splits a file back into header
 * numbers, table and uncompressed middle, and checks a whole state at once. ApplyStateDifference
 * rebuilds a difference on its base and checks both fingerprints. TextFingerprint ties them
 * together: the same bytes always give the same number, so a base or a result that differs is
 * caught.
 */
#include "history/state_file.h"

#include <QByteArray>
#include <algorithm>
#include <charconv>
#include <vector>

namespace tabiro {
namespace {

// Starts every tagged file; a raw text that begins with it is tagged too.
constexpr std::string_view kTag{"\0tabiro-state 1 ", 16};
constexpr int kLevel = 1;  // the fastest: a big text's states are written while the user waits

// qCompress puts the uncompressed size in four bytes at the front of its output, and Uncompress
// relies on that to tell an empty text from a damaged stream.
std::string Compress(std::string_view bytes) {
    const QByteArray packed = qCompress(reinterpret_cast<const uchar*>(bytes.data()),
                                        static_cast<qsizetype>(bytes.size()), kLevel);
    return std::string(packed.constData(), static_cast<std::size_t>(packed.size()));
}

std::optional<std::string> Uncompress(std::string_view packed) {
    // Anything shorter than that size prefix cannot be a stream Compress wrote.
    if (packed.size() < 4) return std::nullopt;
    const QByteArray bytes = qUncompress(reinterpret_cast<const uchar*>(packed.data()),
                                         static_cast<qsizetype>(packed.size()));
    // An empty result is a damaged stream unless the text was empty (its size leads it).
    if (bytes.isEmpty() && packed.substr(0, 4) != std::string_view("\0\0\0\0", 4)) {
        return std::nullopt;
    }
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The table goes on a line of its own because DecodeState takes the bytes between the header's
// newline and the next newline as the table, and the rest of the file as the compressed middle.
std::string Tagged(std::string_view header, const cp932::ForeignChars& foreign,
                   std::string_view middle) {
    std::string file(kTag);
    file += header;
    file += '\n';
    file += foreign.Serialize();
    file += '\n';
    file += Compress(middle);
    return file;
}

// The numbers of the header line: base, base fingerprint, prefix, suffix, size, fingerprint.
std::optional<std::vector<std::uint64_t>> HeaderNumbers(std::string_view& rest) {
    // On success `rest` is left just past the header line, where the table line starts.
    if (!rest.starts_with(kTag)) return std::nullopt;
    rest.remove_prefix(kTag.size());
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    std::vector<std::uint64_t> numbers;
    // Numbers are split by single spaces, so "3 99 10 4 50 77" gives six values. A trailing space
    // ends the line cleanly, but two spaces in a row fail because from_chars finds no digit.
    while (!line.empty()) {
        std::uint64_t value = 0;
        const auto [next, error] = std::from_chars(line.data(), line.data() + line.size(), value);
        if (error != std::errc()) return std::nullopt;
        numbers.push_back(value);
        line.remove_prefix(static_cast<std::size_t>(next - line.data()));
        if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    }
    // The base number is later cast to int, so it must fit a non-negative int.
    if (numbers.size() != 6 || numbers[0] > 0x7FFFFFFF) return std::nullopt;
    return numbers;
}

}  // namespace

// Each byte is mixed in by XOR and then a multiply, so each step depends on all the bytes before
// it. The empty text keeps the starting value.
std::uint64_t TextFingerprint(std::string_view text) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    return hash;
}

bool IsTaggedState(std::string_view file) { return file.starts_with(kTag); }

std::string RawStateChecksum(std::string_view text) {
    return std::to_string(text.size()) + " " + std::to_string(TextFingerprint(text));
}

SharedEnds FindSharedEnds(std::string_view base, std::string_view text) {
    const std::size_t most = std::min(base.size(), text.size());
    SharedEnds ends;
    ends.prefix = static_cast<std::size_t>(
        std::mismatch(base.begin(), base.begin() + static_cast<std::ptrdiff_t>(most), text.begin())
            .first -
        base.begin());
    // The suffix is searched only in what the prefix left of the shorter text, so the two never
    // overlap. For example, base "abcXdef" and text "abcdef" give prefix 3, room 3, suffix 3 and
    // an empty middle.
    const std::size_t room = most - ends.prefix;
    ends.suffix = static_cast<std::size_t>(
        std::mismatch(base.rbegin(), base.rbegin() + static_cast<std::ptrdiff_t>(room),
                      text.rbegin())
            .first -
        base.rbegin());
    return ends;
}

std::string EncodeWholeState(std::string_view text, const cp932::ForeignChars& foreign) {
    // A raw text that began with the tag would be read back as tagged, so such a text is tagged
    // too, as base 0 with its own size and fingerprint.
    if (foreign.empty() && !text.starts_with(kTag)) return std::string(text);
    return Tagged(
        "0 0 0 0 " + std::to_string(text.size()) + " " + std::to_string(TextFingerprint(text)),
        foreign, text);
}

std::string EncodeStateDifference(std::string_view text, std::string_view base, int baseNumber,
                                  SharedEnds ends, const cp932::ForeignChars& foreign) {
    const std::string header =
        std::to_string(baseNumber) + " " + std::to_string(TextFingerprint(base)) + " " +
        std::to_string(ends.prefix) + " " + std::to_string(ends.suffix) + " " +
        std::to_string(text.size()) + " " + std::to_string(TextFingerprint(text));
    // Only the text's bytes between the shared ends are stored: a 6-byte text with prefix 3 and
    // suffix 3 stores nothing.
    return Tagged(header, foreign,
                  text.substr(ends.prefix, text.size() - ends.prefix - ends.suffix));
}

std::optional<StateFile> DecodeState(std::string_view file) {
    // An untagged file is a whole text, and its fingerprint stays 0 and is not checked here.
    if (!file.starts_with(kTag)) {
        StateFile raw;
        raw.size = file.size();
        raw.middle = std::string(file);
        return raw;
    }
    std::string_view rest = file;
    const auto numbers = HeaderNumbers(rest);
    if (!numbers) return std::nullopt;
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    StateFile state;
    // An empty table line means there are no characters beyond the code page.
    if (end > 0) {
        auto table = cp932::ForeignChars::Parse(rest.substr(0, end));
        if (!table) return std::nullopt;
        state.foreign = std::move(*table);
    }
    std::optional<std::string> middle = Uncompress(rest.substr(end + 1));
    if (!middle) return std::nullopt;
    const std::vector<std::uint64_t>& n = *numbers;
    state.base = static_cast<int>(n[0]);
    state.baseFingerprint = n[1];
    state.ends = {static_cast<std::size_t>(n[2]), static_cast<std::size_t>(n[3])};
    state.size = static_cast<std::size_t>(n[4]);
    state.fingerprint = n[5];
    state.middle = std::move(*middle);
    // A whole state can be checked now; a difference can only be checked once ApplyStateDifference
    // has its base.
    if (state.base == 0 &&
        (state.middle.size() != state.size || TextFingerprint(state.middle) != state.fingerprint)) {
        return std::nullopt;
    }
    return state;
}

std::optional<int> StateBase(std::string_view head) {
    // An untagged head is a whole state. A tagged head must hold the whole header line, else the
    // result is nullopt.
    if (!head.starts_with(kTag)) return 0;
    const auto numbers = HeaderNumbers(head);
    if (!numbers) return std::nullopt;
    return static_cast<int>((*numbers)[0]);
}

std::optional<std::string> ApplyStateDifference(const StateFile& state, std::string_view base) {
    if (TextFingerprint(base) != state.baseFingerprint) return std::nullopt;
    // This keeps both substr calls inside the base: with a base of size 7, prefix 3 plus suffix 5
    // is refused.
    if (state.ends.prefix + state.ends.suffix > base.size()) return std::nullopt;
    std::string text;
    text.reserve(state.ends.prefix + state.middle.size() + state.ends.suffix);
    text.append(base.substr(0, state.ends.prefix));
    text.append(state.middle);
    text.append(base.substr(base.size() - state.ends.suffix));
    // The rebuilt text must match the size and fingerprint the header recorded, so a damaged
    // middle fails here even after the base passed its check.
    if (text.size() != state.size || TextFingerprint(text) != state.fingerprint) {
        return std::nullopt;
    }
    return text;
}

}  // namespace tabiro
