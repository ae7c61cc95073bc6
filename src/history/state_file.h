// How one state of the history is kept in its file. A whole text without characters beyond
// the code page is its raw bytes, as any editor opens it (an empty text an empty file). Any
// other state is tagged: a header line, a line with the table of those characters, and the
// text compressed, or, for a text that differs little from an earlier whole state (its base),
// only the part that differs. The header names the base by number and fingerprint and gives
// the text's own fingerprint, so a state is never rebuilt on a base it was not made from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/foreign_chars.h"

namespace tabiro {

std::uint64_t TextFingerprint(std::string_view text);

// The bytes a base and a text share at their start and at their end (not overlapping).
struct SharedEnds {
    std::size_t prefix = 0;
    std::size_t suffix = 0;
};
SharedEnds FindSharedEnds(std::string_view base, std::string_view text);

std::string EncodeWholeState(std::string_view text, const cp932::ForeignChars& foreign);
// `text` as the base `baseNumber` (a whole state) with its part between `ends` replaced.
std::string EncodeStateDifference(std::string_view text, std::string_view base, int baseNumber,
                                  SharedEnds ends, const cp932::ForeignChars& foreign);

// What a state file says. For a whole state `base` is 0 and `middle` the text.
struct StateFile {
    int base = 0;
    std::uint64_t baseFingerprint = 0;
    SharedEnds ends;
    std::size_t size = 0;
    std::uint64_t fingerprint = 0;
    std::string middle;
    cp932::ForeignChars foreign;
};

// Whether the file is tagged (else it is a whole text's raw bytes).
bool IsTaggedState(std::string_view file);
// What is kept beside a raw state to tell it intact: its size and fingerprint.
std::string RawStateChecksum(std::string_view text);

// nullopt for a tagged file that is damaged.
std::optional<StateFile> DecodeState(std::string_view file);
// The base a state file's first bytes name: 0 for a whole state, nullopt when damaged.
std::optional<int> StateBase(std::string_view head);
// The text of a difference on its base; nullopt when the base is not the one it was made from.
std::optional<std::string> ApplyStateDifference(const StateFile& state, std::string_view base);

}  // namespace tabiro
