#include "commands/halfwidth.h"

#include <array>
#include <memory>

#include "commands/line_edits.h"
#include "text/lines.h"
#include "text/sjis.h"
#include "text/sjis_chars.h"

namespace tabiro {
namespace {

struct HalfWidthEntry {
    unsigned code;  // the full-width character's two Shift_JIS bytes
    std::string_view half;
};

// Latin letters, digits, seventeen signs, katakana with their voiced and semi-voiced forms;
// the last eleven (ラ to ボ) follow the same JIS X 0201 pattern as their neighbours.
constexpr HalfWidthEntry kHalfWidthTable[] = {
    {0x8260, "\x41"},      // Ａ
    {0x8281, "\x61"},      // ａ
    {0x8261, "\x42"},      // Ｂ
    {0x8282, "\x62"},      // ｂ
    {0x8262, "\x43"},      // Ｃ
    {0x8283, "\x63"},      // ｃ
    {0x8263, "\x44"},      // Ｄ
    {0x8284, "\x64"},      // ｄ
    {0x8264, "\x45"},      // Ｅ
    {0x8285, "\x65"},      // ｅ
    {0x8265, "\x46"},      // Ｆ
    {0x8286, "\x66"},      // ｆ
    {0x8266, "\x47"},      // Ｇ
    {0x8287, "\x67"},      // ｇ
    {0x8267, "\x48"},      // Ｈ
    {0x8288, "\x68"},      // ｈ
    {0x8268, "\x49"},      // Ｉ
    {0x8289, "\x69"},      // ｉ
    {0x8269, "\x4A"},      // Ｊ
    {0x828A, "\x6A"},      // ｊ
    {0x826A, "\x4B"},      // Ｋ
    {0x828B, "\x6B"},      // ｋ
    {0x826B, "\x4C"},      // Ｌ
    {0x828C, "\x6C"},      // ｌ
    {0x826C, "\x4D"},      // Ｍ
    {0x828D, "\x6D"},      // ｍ
    {0x826D, "\x4E"},      // Ｎ
    {0x828E, "\x6E"},      // ｎ
    {0x826E, "\x4F"},      // Ｏ
    {0x828F, "\x6F"},      // ｏ
    {0x826F, "\x50"},      // Ｐ
    {0x8290, "\x70"},      // ｐ
    {0x8270, "\x51"},      // Ｑ
    {0x8291, "\x71"},      // ｑ
    {0x8271, "\x52"},      // Ｒ
    {0x8292, "\x72"},      // ｒ
    {0x8272, "\x53"},      // Ｓ
    {0x8293, "\x73"},      // ｓ
    {0x8273, "\x54"},      // Ｔ
    {0x8294, "\x74"},      // ｔ
    {0x8274, "\x55"},      // Ｕ
    {0x8295, "\x75"},      // ｕ
    {0x8275, "\x56"},      // Ｖ
    {0x8296, "\x76"},      // ｖ
    {0x8276, "\x57"},      // Ｗ
    {0x8297, "\x77"},      // ｗ
    {0x8277, "\x58"},      // Ｘ
    {0x8298, "\x78"},      // ｘ
    {0x8278, "\x59"},      // Ｙ
    {0x8299, "\x79"},      // ｙ
    {0x8279, "\x5A"},      // Ｚ
    {0x829A, "\x7A"},      // ｚ
    {0x824F, "\x30"},      // ０
    {0x8250, "\x31"},      // １
    {0x8251, "\x32"},      // ２
    {0x8252, "\x33"},      // ３
    {0x8253, "\x34"},      // ４
    {0x8254, "\x35"},      // ５
    {0x8255, "\x36"},      // ６
    {0x8256, "\x37"},      // ７
    {0x8257, "\x38"},      // ８
    {0x8258, "\x39"},      // ９
    {0x8195, "\x26"},      // ＆
    {0x818F, "\x5C"},      // ￥
    {0x8149, "\x21"},      // ！
    {0x8168, "\x22"},      // ”
    {0x8194, "\x23"},      // ＃
    {0x8190, "\x24"},      // ＄
    {0x8193, "\x25"},      // ％
    {0x8166, "\x27"},      // ’
    {0x8169, "\x28"},      // （
    {0x816A, "\x29"},      // ）
    {0x8181, "\x3D"},      // ＝
    {0x814F, "\x5E"},      // ＾
    {0x8197, "\x40"},      // ＠
    {0x8144, "\x2E"},      // ．
    {0x8143, "\x2C"},      // ，
    {0x817C, "\x2D"},      // －
    {0x8140, "\x20"},      // 　
    {0x815B, "\xB0"},      // ー
    {0x8341, "\xB1"},      // ア
    {0x8343, "\xB2"},      // イ
    {0x8345, "\xB3"},      // ウ
    {0x8347, "\xB4"},      // エ
    {0x8349, "\xB5"},      // オ
    {0x8340, "\xA7"},      // ァ
    {0x8342, "\xA8"},      // ィ
    {0x8344, "\xA9"},      // ゥ
    {0x8346, "\xAA"},      // ェ
    {0x8348, "\xAB"},      // ォ
    {0x834A, "\xB6"},      // カ
    {0x834C, "\xB7"},      // キ
    {0x834E, "\xB8"},      // ク
    {0x8350, "\xB9"},      // ケ
    {0x8352, "\xBA"},      // コ
    {0x8354, "\xBB"},      // サ
    {0x8356, "\xBC"},      // シ
    {0x8358, "\xBD"},      // ス
    {0x835A, "\xBE"},      // セ
    {0x835C, "\xBF"},      // ソ
    {0x835E, "\xC0"},      // タ
    {0x8360, "\xC1"},      // チ
    {0x8363, "\xC2"},      // ツ
    {0x8365, "\xC3"},      // テ
    {0x8367, "\xC4"},      // ト
    {0x8369, "\xC5"},      // ナ
    {0x836A, "\xC6"},      // ニ
    {0x836B, "\xC7"},      // ヌ
    {0x836C, "\xC8"},      // ネ
    {0x836D, "\xC9"},      // ノ
    {0x836E, "\xCA"},      // ハ
    {0x8371, "\xCB"},      // ヒ
    {0x8374, "\xCC"},      // フ
    {0x8377, "\xCD"},      // ヘ
    {0x837A, "\xCE"},      // ホ
    {0x837D, "\xCF"},      // マ
    {0x837E, "\xD0"},      // ミ
    {0x8380, "\xD1"},      // ム
    {0x8381, "\xD2"},      // メ
    {0x8382, "\xD3"},      // モ
    {0x8384, "\xD4"},      // ヤ
    {0x8386, "\xD5"},      // ユ
    {0x8388, "\xD6"},      // ヨ
    {0x8383, "\xAC"},      // ャ
    {0x8385, "\xAD"},      // ュ
    {0x8387, "\xAE"},      // ョ
    {0x838F, "\xDC"},      // ワ
    {0x8392, "\xA6"},      // ヲ
    {0x8393, "\xDD"},      // ン
    {0x834B, "\xB6\xDE"},  // ガ
    {0x834D, "\xB7\xDE"},  // ギ
    {0x834F, "\xB8\xDE"},  // グ
    {0x8351, "\xB9\xDE"},  // ゲ
    {0x8353, "\xBA\xDE"},  // ゴ
    {0x8355, "\xBB\xDE"},  // ザ
    {0x8357, "\xBC\xDE"},  // ジ
    {0x8359, "\xBD\xDE"},  // ズ
    {0x835B, "\xBE\xDE"},  // ゼ
    {0x835D, "\xBF\xDE"},  // ゾ
    {0x835F, "\xC0\xDE"},  // ダ
    {0x8361, "\xC1\xDE"},  // ヂ
    {0x8364, "\xC2\xDE"},  // ヅ
    {0x8366, "\xC3\xDE"},  // デ
    {0x8368, "\xC4\xDE"},  // ド
    {0x8394, "\xB3\xDE"},  // ヴ
    {0x8370, "\xCA\xDF"},  // パ
    {0x8373, "\xCB\xDF"},  // ピ
    {0x8376, "\xCC\xDF"},  // プ
    {0x8379, "\xCD\xDF"},  // ペ
    {0x837C, "\xCE\xDF"},  // ポ
    {0x8389, "\xD7"},      // ラ
    {0x838A, "\xD8"},      // リ
    {0x838B, "\xD9"},      // ル
    {0x838C, "\xDA"},      // レ
    {0x838D, "\xDB"},      // ロ
    {0x8362, "\xAF"},      // ッ
    {0x836F, "\xCA\xDE"},  // バ
    {0x8372, "\xCB\xDE"},  // ビ
    {0x8375, "\xCC\xDE"},  // ブ
    {0x8378, "\xCD\xDE"},  // ベ
    {0x837B, "\xCE\xDE"},  // ボ
};

// Index + 1 into the table for every double-byte code; 0 for none.
const std::array<unsigned char, 0x10000>& TableIndex() {
    static const auto index = [] {
        auto built = std::make_unique<std::array<unsigned char, 0x10000>>();
        built->fill(0);
        for (std::size_t i = 0; i < std::size(kHalfWidthTable); ++i) {
            (*built)[kHalfWidthTable[i].code] = static_cast<unsigned char>(i + 1);
        }
        return built;
    }();
    return *index;
}

void AppendHalfWidth(std::string& out, std::string_view line) {
    const auto& index = TableIndex();
    ForEachCp932Char(line, [&](std::string_view ch) {
        if (ch.size() == 2) {
            const unsigned code =
                (static_cast<unsigned char>(ch[0]) << 8) | static_cast<unsigned char>(ch[1]);
            if (const unsigned char entry = index[code]) {
                out.append(kHalfWidthTable[entry - 1].half);
                return;
            }
        }
        out.append(ch);
    });
}

}  // namespace

std::string ToHalfWidth(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    AppendHalfWidth(out, line);
    return out;
}

std::string ConvertToHalfWidth(std::string_view text, std::size_t selStart, std::size_t selLength,
                               bool discImageName) {
    std::string out = RewriteSelectedLines(text, selStart, selLength, AppendHalfWidth);
    if (!discImageName) return out;

    out = ReplaceAllText(out, kCrLf, "");
    out = ReplaceAllText(out, "\x90\xBB\x8D\xEC\x94\x4E", "");  // 製作年
    out = ReplaceAllText(out, "\x94\x4E", "");                  // 年
    out = ReplaceAllText(out, "\x90\xBB\x8D\xEC\x8D\x91", "");  // 製作国
    if (SjisPosNoCase(out, "[DVDISO]") == 0) out.insert(0, "[DVDISO] ");
    if (SjisPosNoCase(out, ".iso") == 0) out.append(".iso");
    return out;
}

}  // namespace tabiro
