/*
 * Builds the table of accessible names and descriptions for the panel's controls once, and hands
 * it out by reference. One helper leaves the name empty so that the caption names the control; the
 * other gives the control a name of its own. Loops then add the numbered replacement rows and the
 * emoticon buttons, whose texts differ only by their number.
 */
#include "app/panel_names.h"

namespace tabiro {
namespace {

// Object names are plain ASCII and are read as Latin-1. The descriptions hold Japanese and are
// read as UTF-8, so these literals must be stored as UTF-8 in the source.
PanelControlName Captioned(const char* object, const char* description) {
    return {QString::fromLatin1(object), QString(), QString::fromUtf8(description)};
}

// Like Captioned, but with a name of its own, also UTF-8, which assistive technology hears in
// place of the caption.
PanelControlName Named(const char* object, const char* name, const char* description) {
    return {QString::fromLatin1(object), QString::fromUtf8(name), QString::fromUtf8(description)};
}

// Gathers every entry in one vector: the fixed list first, then 35 replacement entries (five for
// each of the seven rows), then the six emoticon buttons.
std::vector<PanelControlName> MakeNames() {
    // The entries are grouped as the panel is laid out, top row first. The header promises no
    // order, so callers must not rely on it.
    std::vector<PanelControlName> names = {
        // The top row: line starts and ends, indentation.
        Captioned("cmd_ADDx", "各行の先頭に「行頭に付ける文字」を付けます"),
        Named("txt_ADDx", "行頭に付ける文字",
              "各行の先頭に付ける文字。「Cut」ではこの文字の前で切ります"),
        Captioned("cmdCut", "「行頭に付ける文字」を含む行を、その文字の直前で切ります"),
        Captioned("cmdArrangesCopies", "選んだ行を、同じ行に二つ並べて書きます"),
        Captioned("cmd_ADDy", "各行の末尾に「行末に付ける文字」を付けます"),
        Named("txt_ADDy", "行末に付ける文字", "各行の末尾に付ける文字"),
        Captioned("cmdPTAB", "選んだ行をタブで字下げします（Shift で空白 4 つ）"),
        Captioned("cmdMTAB", "選んだ行の先頭からタブ一つか空白 4 つを取ります"),
        Captioned("cmd_Copy", "本文をすべてクリップボードにコピーします"),
        Captioned("cmd_Pest", "クリップボードの文字で本文を置き換えます（Shift と Ctrl で消去）"),
        Captioned("cmd_Clear", "本文をすべて消します"),
        Captioned("BitBtn1", "テキストエディターを起動します"),
        // Quotation.
        Captioned("cmd_ADD", "すべての行の先頭に引用符「> 」を付けます"),
        Captioned("cmd_DEL", "すべての行から引用符を一段取ります"),
        Captioned("cmd_KU", "カーソルの位置に引用符を入力します"),
        Captioned("chk_AddAll", "引用符を空白の行にも付けます"),
        // Extraction and encodings.
        Captioned("cmd_CopyMail", "本文をその中のメールアドレスの一覧に置き換えます"),
        Captioned("cmd_CopyURL", "本文をその中の URL の一覧に置き換えます"),
        Captioned("cmdZenHan", "全角の英数字と記号を半角にします"),
        Captioned("cmd_Mask", "メールアドレスと電話番号の大部分を * で隠します"),
        Captioned("cmd_URLEncode", "本文全体を URL エンコードします"),
        Captioned("cmdURLDecode", "本文全体を URL デコードします"),
        Captioned("cmdTagUrlEnc", "タグの中のリンク先だけを URL エンコードします"),
        Named("txtURLDECENC", "URL 変換の文字",
              "「UrlEnc」「UrlDec」で変換する文字。結果はクリップボードにも入ります"),
        Captioned("cmdUrlEnc", "「URL 変換の文字」を URL エンコードします"),
        Captioned("cmdUrlDec", "「URL 変換の文字」を URL デコードします"),
        Captioned("cmdToBase64", "本文を Base64 にします"),
        Captioned("cmdFromBase64", "Base64 の本文を元の文字に戻します"),
        Captioned("cmdToEUCJP", "本文を EUC-JP のバイトを表す文字にします"),
        Captioned("cmdFromEUCJP", "EUC-JP のバイトを表す文字を元の文字に戻します"),
        // Line deletion.
        Named("txt_DelGyoContains", "削除する行の語", "この語を含む行を削除します"),
        Captioned(
            "cmd_DelGyoContains",
            "「削除する行の語」を含む行をすべて削除します（Shift で大文字と小文字を区別しません）"),
        Named("chk_EscContains", "「削除する行の語」のエスケープ",
              "「削除する行の語」の \\n などを制御文字として扱います"),
        Captioned("cmd_DelGyoIzen",
                  "「行を区切る語」を含む行で、その語より前を削除します（Shift で語も削除）"),
        Named("txt_DelGyoBubun", "行を区切る語", "この語の前か後ろを、それを含む行から削除します"),
        Captioned("cmd_DelGyoBubun",
                  "「行を区切る語」を含む行で、その語より後ろを削除します（Shift で語も削除）"),
        Named("chk_EscBubun", "「行を区切る語」のエスケープ",
              "「行を区切る語」の \\n などを制御文字として扱います"),
        Captioned("lblEndDel", "行末から削除する文字の説明"),
        Named("txt_EndDel", "行末から削除する文字", "各行の末尾から取り除く文字"),
        Captioned("cmdEndDel", "各行の末尾から「行末から削除する文字」を取り除きます"),
        // Phrases, the greeting and the font size.
        Captioned("cmdSama", "定型文を入力します"),
        Captioned("cmdGokounyuu", "定型文を入力します"),
        Captioned("cmdE_to", "定型文を入力します"),
        Captioned("cmdU_n", "定型文を入力します"),
        Captioned("cmdAisatu", "時間帯に合った挨拶を入力します"),
        Captioned("chkCRLF", "定型文と挨拶のあとに改行を入れます"),
        Captioned("cmdOsewani", "定型文を入力します"),
        Captioned("cmdArigato", "定型文を入力します"),
        Captioned("cmdToIukoto", "定型文を入力します"),
        Captioned("cmdYorosiku", "定型文を入力します"),
        Captioned("lblSize", "本文の文字の大きさの説明"),
        Named("cmbSize", "文字サイズ", "本文の文字の大きさ（ポイント、7 から 20）"),
        // Conditional replacement: one sentence of labels, fields and a button.
        Captioned("lblCdIf", "条件付き置換の文の始まり"),
        Named("txt_CdChangeCondition", "条件付き置換の条件",
              "この語を含む行で「置換 1」、含まない行で「置換 2」に置き換えます"),
        Named("chk_CdChangeCondition", "「条件付き置換の条件」のエスケープ",
              "「条件付き置換の条件」の \\n などを制御文字として扱います"),
        Captioned("lblCdCondition", "条件付き置換の文の続き"),
        Named("txt_CdChangeMoto", "条件付き置換の置換元", "置き換える語"),
        Named("chk_CdChangeMoto", "「条件付き置換の置換元」のエスケープ",
              "「条件付き置換の置換元」の \\n などを制御文字として扱います"),
        Captioned("lblCdMoto", "条件付き置換の文の続き"),
        Named("txt_CdChange1", "条件付き置換の置換 1", "条件の語を含む行で置換元を置き換える語"),
        Named("chk_CdChange1", "「条件付き置換の置換 1」のエスケープ",
              "「条件付き置換の置換 1」の \\n などを制御文字として扱います"),
        Captioned("lblCdChange1", "条件付き置換の文の続き"),
        Named("txt_CdChange2", "条件付き置換の置換 2",
              "条件の語を含まない行で置換元を置き換える語"),
        Named("chk_CdChange2", "「条件付き置換の置換 2」のエスケープ",
              "「条件付き置換の置換 2」の \\n などを制御文字として扱います"),
        Captioned("cmd_CdChange", "条件付き置換をすべての行に行います"),
        // Counting and search.
        Named("lblMojiSU", "文字数", "本文の文字数"),
        Named("chkEscMojiSU", "文字数のエスケープ", "文字数で \\n などを 1 文字と数えます"),
        Named("txtScan", "検索する語", "「検索」で本文から探す語"),
        Captioned("cmdScan", "「検索する語」の次の出現を選びます"),
        Named("txt_TxtCount", "数える語", "本文に何回現れるかを数える語"),
        Captioned("cmd_TxtCount", "「数える語」が本文に現れる回数を知らせます"),
        Named("chk_TxtCount", "「数える語」のエスケープ",
              "「数える語」の \\n などを制御文字として扱います"),
        Captioned("cmdCountUp", "本文の数値に「カウント数」を足します"),
        Captioned("cmdCountDw", "本文の数値から「カウント数」を引きます"),
        Captioned("lblChangeInc", "カウント数の説明"),
        Named("txt_ChangeInc", "足し引きする数",
              "「含む数値をカウント」で数値に足す数、または引く数"),
        Captioned("chkNoOperator", "比較演算子（==、!=、<=、>=）の後ろの数値は変えません"),
        Named("txtGetColor", "色の指定", "赤,緑,青 か #RRGGBB で書いた色"),
        Named("txtSetColor", "色の見本", "「色の指定」の色を背景に見せます"),
        Captioned("cmd_GetFile", "使いません"),
        // The history.
        Named("cmdUndo", "やり直し", "本文を一つ前の状態に戻します"),
        Named("cmdRedo", "元に戻す", "戻した本文を一つ先の状態に進めます"),
    };
    // The replacement rows, one under the other.
    for (int row = 1; row <= 7; ++row) {
        // For row 3, n is "3", source is "置換元 3" and target is "置換先 3". These names serve as the
        // field names and are also quoted inside the button and check-box descriptions.
        const QString n = QString::number(row);
        const QString source = QStringLiteral("置換元 ") + n;
        const QString target = QStringLiteral("置換先 ") + n;
        // QString::arg replaces every %1, so the description for row 3 names row 3 twice.
        names.push_back(
            {QStringLiteral("txt_SOUSE") + n, source,
             QStringLiteral("置換 %1 で探す語（「->」で置換先 %1 に置き換えます）").arg(n)});
        // arg(source, target) fills %1 with the source name and %2 with the target name in one
        // pass, giving a sentence that replaces the source with the target.
        names.push_back(
            {QStringLiteral("cmd_Cgange") + n, QStringLiteral("置換 %1 を実行").arg(n),
             QStringLiteral(
                 "本文の%1をすべて%2に置き換えます（Shift で大文字と小文字を区別しません）")
                 .arg(source, target)});
        names.push_back(
            {QStringLiteral("chk_Esc") + n, QStringLiteral("置換 %1 のエスケープ").arg(n),
             QStringLiteral("%1と%2の \\n などを制御文字として扱います").arg(source, target)});
        // The arguments and their order are the same, but this template puts %2 first. The reverse
        // button's description therefore names the target before the source, the opposite
        // direction of the entry above.
        names.push_back(
            {QStringLiteral("cmd_CgangeR") + n, QStringLiteral("置換 %1 を戻す").arg(n),
             QStringLiteral(
                 "本文の%2をすべて%1に置き換えます（Shift で大文字と小文字を区別しません）")
                 .arg(source, target)});
        // The target field's name is the same target text that the descriptions above quote, so
        // the two stay in step if the wording changes.
        names.push_back(
            {QStringLiteral("txt_CHANGE") + n, target,
             QStringLiteral("置換 %1 で置き換える語（「<-」で置換元 %1 に戻します）").arg(n)});
    }
    // The emoticon buttons.
    for (int k = 1; k <= 6; ++k) {
        // With an empty name, each emoticon button is named by its caption, which changes with the
        // held keys.
        names.push_back({QStringLiteral("cmdKao") + QString::number(k), QString(),
                         QStringLiteral("顔文字を入力します")});
    }
    return names;
}

}  // namespace

// A function-local static: it is built on the first call, its initialisation is thread-safe under
// C++, and it lives until the program ends, so the returned reference never dangles.
const std::vector<PanelControlName>& PanelControlNames() {
    static const std::vector<PanelControlName> names = MakeNames();
    return names;
}

}  // namespace tabiro
