// The lines that open a mail's signature, told the same way wherever a signature is looked
// for: by reflow (lines in UTF-16) and by the tidying of a quotation and the frame of a reply
// (lines in UTF-8, read as code points). What follows the opening line differs between them
// (reflow: a closing block up to a blank line; the tidying: the rest of the message), so only
// the lines themselves are told here.
#pragma once

#include <cstddef>

namespace tabiro {

// The spaces a signature's lines may hold around their marks.
constexpr bool IsSignatureSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

// A character that rules a line: = - _ * ~ + # ━ ─ ═ ― ‐ ～ 〜 ＝ － ＿ ＊ ー ￣.
constexpr bool IsRuleCharacter(char32_t c) {
    switch (c) {
        case U'=':
        case U'-':
        case U'_':
        case U'*':
        case U'~':
        case U'+':
        case U'#':
        case U'\u2501':  // ━
        case U'\u2500':  // ─
        case U'\u2550':  // ═
        case U'\u2015':  // ―
        case U'\u2010':  // ‐
        case U'\uFF5E':  // ～
        case U'\u301C':  // 〜
        case U'\uFF1D':  // ＝
        case U'\uFF0D':  // －
        case U'\uFF3F':  // ＿
        case U'\uFF0A':  // ＊
        case U'\u30FC':  // ー
        case U'\uFFE3':  // ￣
            return true;
        default:
            return false;
    }
}

// A rule line: four or more rule characters and nothing else but spaces. `chars` is a line's
// characters (UTF-16 units or code points).
template <typename Chars>
bool IsRuleLineOf(const Chars& chars) {
    std::size_t marks = 0;
    for (const auto c : chars) {
        if (IsSignatureSpace(static_cast<char32_t>(c))) continue;
        if (!IsRuleCharacter(static_cast<char32_t>(c))) return false;
        ++marks;
    }
    return marks >= 4;
}

// "--" with nothing after it but half-width spaces ("-- " is what mail programs write).
template <typename Chars>
bool IsSignatureDelimiterOf(const Chars& chars) {
    std::size_t i = 0;
    for (const auto c : chars) {
        if (i < 2 ? c != '-' : c != ' ') return false;
        ++i;
    }
    return i >= 2;
}

}  // namespace tabiro
