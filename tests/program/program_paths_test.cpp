#include "program/program_paths.h"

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

    // Root's files count as a system prefix's: a folder of one's own, as a user unpacks it.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown((scratch / "portable").c_str(), 65534, 65534), 0);
    }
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

// A program under a system prefix is the installed program whatever stands beside it: running it
// once as root (who may write there) must not turn every later run into a portable one.
TEST(ChooseProgramPaths, ASystemPrefixIsInstalledWhateverStandsBesideIt) {
    const fs::path scratch =
        fs::temp_directory_path() / ("tabiro-prefix-" + std::to_string(::getpid()));
    const fs::path bin = scratch / "usr" / "bin";
    fs::create_directories(bin);
    std::ofstream(bin / "tabiro.ini") << "ReadMe=1\r\n";  // left by a run as root
    fs::create_directories(bin / "UndoRedo");
    if (::geteuid() != 0) fs::permissions(bin, fs::perms::owner_write, fs::perm_options::remove);
    // As root the folder is root's; otherwise the user cannot write it: installed either way.
    const Environment env{"/home/u", "", ""};
    EXPECT_TRUE(ChooseProgramPaths(bin, env).installed);
    EXPECT_EQ(ChooseProgramPaths(bin, env).settingsFolder, "/home/u/.config/tabiro");
    // The system's own folders, which root can write.
    EXPECT_TRUE(ChooseProgramPaths("/usr/bin", env).installed);
    EXPECT_TRUE(ChooseProgramPaths("/", env).installed);
    fs::permissions(bin, fs::perms::owner_write, fs::perm_options::add);
    fs::remove_all(scratch);
}

}  // namespace
}  // namespace tabiro
