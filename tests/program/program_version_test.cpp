#include "program/program_version.h"

#include <gtest/gtest.h>

namespace tabiro {
namespace {

TEST(ProgramVersion, IsWorkedOutFromTheFileVersion) {
    struct Case {
        const char* fileVersion;
        const char* decimal;
        const char* text;
        const char* label;
    };
    const Case cases[] = {
        {"1.0.2.0", "1.02049994468689", "1.020", "1.02"},
        {"1.0.0.0", "1.00049996376038", "1.000", "1.00"},
        {"1.2.3.4", "1.23449993133545", "1.234", "1.234"},
        {"", "0.000500000023748726", "0.000", "0.00"},
    };
    for (const Case& c : cases) {
        const ProgramVersionInfo info = ComputeProgramVersion(c.fileVersion);
        EXPECT_EQ(info.decimal, c.decimal) << c.fileVersion;
        EXPECT_EQ(info.text, c.text) << c.fileVersion;
        EXPECT_EQ(info.label, c.label) << c.fileVersion;
    }
    EXPECT_EQ(ComputeProgramVersion("1.0.2.0").value, 1.0205f);
}

TEST(ProgramVersion, TextWithoutDecimalsGetsAZeroInTheLabel) {
    // 99999.0005 is 99999 as a float: no decimals, and the pattern keeps two integer places.
    const ProgramVersionInfo info = ComputeProgramVersion("99999");
    EXPECT_EQ(info.decimal, "99999");
    EXPECT_EQ(info.text, "99");
    EXPECT_EQ(info.label, "990");
}

}  // namespace
}  // namespace tabiro
