/*
 * Turns a file version string into a float version value, its exact decimal spelling and two
 * formatted texts for display; BuiltFileVersion returns the version compiled into the program.
 */
#include "app/program_version.h"

#include <cstdio>
#include <cstdlib>

#include "text/sjis.h"

namespace tabiro {

ProgramVersionInfo ComputeProgramVersion(std::string_view fileVersion) {
    std::string_view rest = fileVersion;
    std::string major(CutToken(".", rest));
    // An empty leading part counts as major version 0, so the number parsed never starts with a
    // bare dot.
    if (major.empty()) major = "0";
    const std::string number = major + "." + DigitsOnly(rest);

    ProgramVersionInfo info;
    // Stored as a float, 0.0005 added, and stored as a float again.
    const auto parsed = static_cast<float>(std::strtod(number.c_str(), nullptr));
    info.value = static_cast<float>(static_cast<double>(parsed) + 0.0005);

    char buffer[64];
    // %.15g prints the float after widening to double, so the decimal text shows the float's own
    // rounding.
    std::snprintf(buffer, sizeof buffer, "%.15g", static_cast<double>(info.value));
    info.decimal = buffer;

    info.text = FormatNumber("##.###", info.decimal);
    if (info.text.size() > 3) {
        info.label = FormatNumber(info.text[4] == '0' ? "##.##" : "##.###", info.decimal);
    } else {
        info.label = FormatNumber("##.#", info.decimal) + "0";
    }
    return info;
}

std::string_view BuiltFileVersion() { return TABIRO_VERSION; }

}  // namespace tabiro
