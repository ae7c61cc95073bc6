// Scans for short byte patterns sixteen bytes at a time, so the commands look closely only at
// the few places where a pattern of theirs may begin instead of walking every character.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace tabiro {

using BytePair = std::array<char, 2>;

// The first position at or after `from` where two bytes equal to one of `pairs` (at most four)
// begin; npos if none. Character boundaries are the caller's to check (BeginsSearchCharacter).
std::size_t FindBytePair(std::string_view text, std::size_t from, std::span<const BytePair> pairs);

// FindBytePair for one pair that also adds to `count` how often `counted` begins between `from`
// and the place found (or the end): one pass where a search and a count go together.
std::size_t FindBytePairCounting(std::string_view text, std::size_t from, BytePair wanted,
                                 BytePair counted, std::size_t& count);

}  // namespace tabiro
