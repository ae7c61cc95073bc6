// The program's version in the three forms the window uses, worked out from the four-part
// file version (for example "1.0.2.0").
#pragma once

#include <string>
#include <string_view>

namespace tabiro {

struct ProgramVersionInfo {
    float value = 0;      // ProgramVersion: for comparisons with the server's number
    std::string decimal;  // the float's exact value to 15 significant digits
    std::string text;     // ProgramVersionText, three decimals: "1.020"
    std::string label;    // ProgramVersionLabel, shown in the caption: "1.02"
};

ProgramVersionInfo ComputeProgramVersion(std::string_view fileVersion);

// The four-part version compiled into this program.
std::string_view BuiltFileVersion();

}  // namespace tabiro
