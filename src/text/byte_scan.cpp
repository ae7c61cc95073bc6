/*
 * Finds two-byte patterns sixteen positions at a time with SSE2 when the build has it, comparing
 * each block with the block one byte on. A plain loop then resumes at the same i to finish the
 * remaining bytes, or the whole text when there is no SSE2. The counting search also tallies a
 * second pair in that same pass.
 */
#include "text/byte_scan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tabiro {
namespace {

#if defined(__SSE2__)
__m128i LoadBlock(std::string_view text, std::size_t at) {
    // An unaligned load of sixteen bytes from `at`; callers keep at + 16 within the text.
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
}

// The places of a block where `first` stands in `here` and `second` in `next` (the block one
// byte on).
__m128i PairMatches(__m128i here, __m128i next, __m128i first, __m128i second) {
    // Each lane is 0xFF only where both bytes match.
    return _mm_and_si128(_mm_cmpeq_epi8(here, first), _mm_cmpeq_epi8(next, second));
}
#endif

std::size_t Bits(unsigned mask) {
    // Hits are few in a block: clearing them one by one beats a population count, which the
    // baseline instruction set lacks.
    std::size_t n = 0;
    // Each step clears the lowest set bit, so 0b1010 becomes 0b1000 and then 0, giving 2.
    for (; mask != 0; ++n) mask &= mask - 1;
    return n;
}

}  // namespace

std::size_t FindBytePair(std::string_view text, std::size_t from, std::span<const BytePair> pairs) {
    std::size_t i = from;
#if defined(__SSE2__)
    __m128i firsts[4];
    __m128i seconds[4];
    const std::size_t count = pairs.size() < 4 ? pairs.size() : 4;
    for (std::size_t p = 0; p < count; ++p) {
        firsts[p] = _mm_set1_epi8(pairs[p][0]);
        seconds[p] = _mm_set1_epi8(pairs[p][1]);
    }
    // Each block compares the sixteen bytes at i and the sixteen at i + 1.
    for (; i + 17 <= text.size(); i += 16) {
        // The loop bound keeps the load at i + 1 inside the text: for 40 bytes scanned from 0,
        // blocks start at 0 and 16, and the byte loop takes over at 32.
        const __m128i here = LoadBlock(text, i);
        const __m128i next = LoadBlock(text, i + 1);
        __m128i hit = _mm_setzero_si128();
        for (std::size_t p = 0; p < count; ++p) {
            hit = _mm_or_si128(hit, PairMatches(here, next, firsts[p], seconds[p]));
        }
        if (const int mask = _mm_movemask_epi8(hit); mask != 0) {
            // The lowest set bit is the earliest position where any of the pairs begins.
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        }
    }
#endif
    // The last byte on its own can begin no pair, hence the test on i + 1.
    for (; i + 1 < text.size(); ++i) {
        for (const BytePair& pair : pairs) {
            if (text[i] == pair[0] && text[i + 1] == pair[1]) return i;
        }
    }
    return std::string_view::npos;
}

std::size_t FindBytePairCounting(std::string_view text, std::size_t from, BytePair wanted,
                                 BytePair counted, std::size_t& count) {
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i wantedFirst = _mm_set1_epi8(wanted[0]);
    const __m128i wantedSecond = _mm_set1_epi8(wanted[1]);
    const __m128i countedFirst = _mm_set1_epi8(counted[0]);
    const __m128i countedSecond = _mm_set1_epi8(counted[1]);
    for (; i + 17 <= text.size(); i += 16) {
        const __m128i here = LoadBlock(text, i);
        const __m128i next = LoadBlock(text, i + 1);
        const auto found = static_cast<unsigned>(
            _mm_movemask_epi8(PairMatches(here, next, wantedFirst, wantedSecond)));
        const auto passed = static_cast<unsigned>(
            _mm_movemask_epi8(PairMatches(here, next, countedFirst, countedSecond)));
        if (found != 0) {
            const unsigned at = static_cast<unsigned>(__builtin_ctz(found));
            // Only counted pairs that begin before the find are added: with at = 5, the mask keeps
            // bits 0 to 4.
            count += Bits(passed & ((1u << at) - 1));
            return i + at;
        }
        count += Bits(passed);
    }
#endif
    for (; i + 1 < text.size(); ++i) {
        // The wanted pair is tested first, so a place that matches both pairs is not counted.
        if (text[i] == wanted[0] && text[i + 1] == wanted[1]) return i;
        if (text[i] == counted[0] && text[i + 1] == counted[1]) ++count;
    }
    return std::string_view::npos;
}

}  // namespace tabiro
