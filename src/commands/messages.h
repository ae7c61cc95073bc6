// The messages that the window shows and the filter prints, each written once, in UTF-8.
#pragma once

#include <string_view>

namespace tabiro::messages {

inline constexpr std::string_view kNothingToConvert = "変換対象文字が有りません！";
inline constexpr std::string_view kNothingToSearch = "検索対象文字が有りません！";
inline constexpr std::string_view kNoTarget = "対象文字が有りません！";
inline constexpr std::string_view kNoIncrement = "インクリメント文字が有りません！";
inline constexpr std::string_view kNoDecrement = "デクリメント文字が有りません！";
// The EUC-JP conversions, given a text that already is what they would make.
inline constexpr std::string_view kAlreadyEucJp = "既に内容はEUC-JPです";
inline constexpr std::string_view kAlreadyShiftJis = "既に内容はShift_JISです";
// The conversion from EUC-JP, given a text in UTF-8.
inline constexpr std::string_view kUtf8NotEucJp = "内容はEUC-JPではなくUTF-8です";

// The reflow's width (the allowed range is that of commands/reflow.h).
inline constexpr std::string_view kReflowWidthRange =
    "折り返しの幅は 10 から 1000 までの数で指定してください。";

// The depth of quotation that tidying keeps (the range of commands/quote_tidy.h).
inline constexpr std::string_view kTidyQuoteDepthRange =
    "残す引用の深さは 1 から 20 までの数で指定してください。";

}  // namespace tabiro::messages
