// Finding the desktop's plain-text editor: the command line of a desktop entry's "Exec" key.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabiro {

// The program and arguments of the entry's Exec line with the field codes (%f, %U, ...)
// removed, so the program starts without a file; nullopt when there is no Exec line.
std::optional<std::vector<std::string>> ExecWithoutFile(std::string_view desktopEntry);

}  // namespace tabiro
