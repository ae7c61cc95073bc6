// A command's synopsis as --help and the usage errors show it: its form, and the note after it
// ("count WORD   (prints the number)") in the locale's language.
#pragma once

#include <string>

#include "cli/commands.h"

namespace tabiro::cli {

std::string Synopsis(const CommandEntry& entry, bool japanese);

}  // namespace tabiro::cli
