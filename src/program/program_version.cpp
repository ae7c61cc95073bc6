/*
 * Turns a dotted file version into the float the program compares and three strings formatted from
 * that float.
 */
#include "program/program_version.h"

#include "text/decimal.h"
#include "text/sjis.h"

namespace tabiro {

ProgramVersionInfo ComputeProgramVersion(std::string_view fileVersion) {
    std::string_view rest = fileVersion;
    std::string major(CutToken(".", rest));
    if (major.empty()) major = "0";
    const std::string number = major + "." + DigitsOnly(rest);

    ProgramVersionInfo info;
    // Stored as a float, 0.0005 added, and stored as a float again.
    const auto parsed = static_cast<float>(ParseDecimal(number));
    // The sum is what value keeps, so a number read as 1.020 compares as about 1.0205, and decimal
    // and text come from that sum.
    info.value = static_cast<float>(static_cast<double>(parsed) + 0.0005);

    info.decimal = FormatSignificant(static_cast<double>(info.value), 15);

    info.text = FormatNumber("##.###", info.decimal);
    if (info.text.size() > 3) {
        // text[4] is the third decimal when the major part has one digit: "1.020" has '0' there
        // and takes "##.##", giving "1.02".
        info.label = FormatNumber(info.text[4] == '0' ? "##.##" : "##.###", info.decimal);
    } else {
        info.label = FormatNumber("##.#", info.decimal) + "0";
    }
    return info;
}

std::string_view BuiltFileVersion() { return TABIRO_VERSION; }

}  // namespace tabiro
