/*
 * Builds the version page as Shift_JIS HTML with the version text spliced into one line, and picks
 * the address the usage guide opens.
 */
#include "help/version_page.h"

#include <array>

#include "text/cp932.h"
#include "text/sjis.h"

namespace tabiro {

std::string VersionPageHtml(std::string_view versionText) {
    const std::array<std::string, 17> lines = {
        "<html>",
        "<head>",
        "<title>バージョン情報</title>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">",
        "</head>",
        "<body bgcolor=\"EEFFCC\">",
        "<div align=\"center\">",
        "<table border=\"0\" width=\"100\">",
        "  <tr align=\"center\">",
        "    <td nowrap><font size=\"4\"><font color=\"FF0000\">The</font><font "
        "color=\"00CC00\">タビロ！！</font><BR><BR><font color=\"3333FF\"> Ver " +
            std::string(versionText) + "</font></font><br><br>",
        "      <font size=\"2\"><br>メールと掲示板の返信を手早く。ご自由にお使いください。<br><br>",
        "    </td>",
        "</tr>",
        "</table>",
        "</div>",
        "</body>",
        "</html>",
    };
    std::string page;
    // Each line is written here as UTF-8, converted to Shift_JIS, and ended with CR LF.
    for (const std::string& line : lines) page += SjisFromUtf8(line) + "\r\n";
    return page;
}

std::string UsageGuideTarget(std::string_view programFolder, bool localGuideExists,
                             std::string_view serverHost) {
    if (localGuideExists) {
        return "file://" +
               ReplaceAllText(std::string(programFolder) + "help/index.htm", " ", "%20");
    }
    // With neither a local guide nor a server, the empty result means there is nothing to open.
    if (serverHost.empty()) return {};
    return "http://" + std::string(serverHost) + "/soft/tabiro/help/";
}

}  // namespace tabiro
