// The version page: a small HTML page in Shift_JIS, written anew each time it is shown.
#pragma once

#include <string>
#include <string_view>

namespace tabiro {

inline constexpr std::string_view kVersionPageFileName = "Version.htm";

// The page for the program's version text ("1.020"), lines in CR LF, in Shift_JIS.
std::string VersionPageHtml(std::string_view versionText);

// The address the usage guide opens: the local guide (a file address, each space written
// "%20"), or else the online guide under the server's base address; empty when there is
// neither a local guide nor a server.
std::string UsageGuideTarget(std::string_view programFolder, bool localGuideExists,
                             std::string_view serverHost);

}  // namespace tabiro
