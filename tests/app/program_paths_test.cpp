#include "app/program_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

namespace tabiro {
namespace {

TEST(ChooseProgramPaths, PortableBesideAWritableProgramElseUnderTheXdgFolders) {
    const fs::path scratch =
        fs::temp_directory_path() / ("tabiro-paths-" + std::to_string(::getpid()));
    fs::create_directories(scratch / "portable");
    const Environment env{"/home/u", "", ""};

    const ProgramPaths portable = ChooseProgramPaths(scratch / "portable", env);
    EXPECT_FALSE(portable.installed);
    EXPECT_EQ(portable.settingsFolder, scratch / "portable");
    EXPECT_EQ(portable.dataFolder, scratch / "portable");
    EXPECT_EQ(portable.docsFolder, scratch / "portable");

    // A program folder it cannot write in (here: one that is not there to write in).
    const ProgramPaths installed = ChooseProgramPaths("/nonexistent/prefix/bin", env);
    EXPECT_TRUE(installed.installed);
    EXPECT_EQ(installed.programFolder, "/nonexistent/prefix/bin");
    EXPECT_EQ(installed.settingsFolder, "/home/u/.config/tabiro");
    EXPECT_EQ(installed.dataFolder, "/home/u/.local/share/tabiro");
    EXPECT_EQ(installed.docsFolder, "/nonexistent/prefix/share/tabiro");

    const ProgramPaths xdg = ChooseProgramPaths("/nonexistent/bin", {"/home/u", "/cfg", "/data"});
    EXPECT_EQ(xdg.settingsFolder, "/cfg/tabiro");
    EXPECT_EQ(xdg.dataFolder, "/data/tabiro");
    // Relative XDG values are ignored: only an absolute path names a base folder.
    const ProgramPaths relative = ChooseProgramPaths("/nonexistent/bin", {"/home/u", "cfg", "d"});
    EXPECT_EQ(relative.settingsFolder, "/home/u/.config/tabiro");
    EXPECT_EQ(relative.dataFolder, "/home/u/.local/share/tabiro");
    fs::remove_all(scratch);
}

}  // namespace
}  // namespace tabiro
