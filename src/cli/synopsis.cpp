/*
 * Translates the note at the end of a command's synopsis into Japanese by exact lookup in kNotes,
 * leaving the form before the note untouched. The note is the text between the first "   (" and a
 * final ")". English output, a synopsis without that shape, or a note missing from the table
 * returns the synopsis as it is.
 */
#include "cli/synopsis.h"

#include "cli/localized.h"

namespace tabiro::cli {
namespace {

// Each note of the table of commands, with its Japanese form.
constexpr Localized kNotes[] = {
    {"prints the number", "数を表示します"},
    {"a negative N steps down", "N が負なら減らします"},
    {"prints 0, 1 EUC-JP, 2 Shift_JIS, 4 JIS or 5 UTF-8",
     "0、1 EUC-JP、2 Shift_JIS、4 JIS、5 UTF-8 のどれかを表示します"},
    {"N from 10 to 1000, 70 by default", "N は 10 から 1000、既定は 70"},
    {"what has no safe form is listed on standard error",
     "安全な形がないものは標準エラー出力に一覧します"},
    {"a line per kind found with its count; exit status 1 if any",
     "見つかった種類ごとに件数を 1 行ずつ。あれば終了コード 1"},
    {"quotation deeper than N folded; 1 to 20, 2 by default",
     "N より深い引用をまとめます。1 から 20、既定は 2"},
    {"a line per finding, LINE:COLUMN: KIND: message; exit status 1 if any",
     "見つけたものを 1 行ずつ、行:桁: 種類: メッセージ。あれば終了コード 1"},
    {"every fix of the check", "チェックの直しをすべて行います"},
    {"the greeting for the hour", "その時刻の挨拶"},
    {"a received message in, the start of a reply out",
     "受け取ったメールから返信の書き出しを作ります"},
};

// Three spaces and an opening bracket mark where the note begins.
constexpr std::string_view kNoteStart = "   (";

}  // namespace

std::string Synopsis(const CommandEntry& entry, bool japanese) {
    const std::string_view synopsis = entry.synopsis;
    const std::size_t start = synopsis.find(kNoteStart);
    if (!japanese || start == std::string_view::npos || !synopsis.ends_with(')')) {
        return std::string(synopsis);
    }
    // Cuts out the note without its brackets. For "count WORD   (prints the number)" that is
    // "prints the number", and the result is "count WORD   （数を表示します）" with full-width brackets.
    const std::string_view note =
        synopsis.substr(start + kNoteStart.size(), synopsis.size() - start - kNoteStart.size() - 1);
    for (const Localized& known : kNotes) {
        if (known.english == note) {
            return std::string(synopsis.substr(0, start)) + "   （" + std::string(known.japanese) +
                   "）";
        }
    }
    return std::string(synopsis);
}

}  // namespace tabiro::cli
