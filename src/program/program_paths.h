// Where the program keeps its files. Installed (under a system prefix: a folder the user cannot
// write, or one that belongs to root, whatever files stand beside the program): the settings in
// $XDG_CONFIG_HOME/tabiro/, the history and backups in $XDG_DATA_HOME/tabiro/, the read-me and
// the usage guide in <prefix>/share/tabiro/, and nothing is ever written beside the program (nor
// by root, whose files go under its own HOME). Portable (a folder of the user's own, which the
// user can write): everything beside the program.
#pragma once

#include <filesystem>
#include <string>

namespace tabiro {

struct ProgramPaths {
    bool installed = false;
    std::filesystem::path programFolder;   // the executable's folder
    std::filesystem::path settingsFolder;  // tabiro.ini, IniReset.info
    std::filesystem::path dataFolder;      // UndoRedo/, Backup/, the version page
    std::filesystem::path docsFolder;      // ReadMe.txt, help/index.htm

    static ProgramPaths Portable(const std::filesystem::path& folder);
};

// The parts of the environment that decide the folders ("" when unset).
struct Environment {
    std::string home;
    std::string configHome;  // XDG_CONFIG_HOME
    std::string dataHome;    // XDG_DATA_HOME
    static Environment FromProcess();
};

ProgramPaths ChooseProgramPaths(const std::filesystem::path& programFolder, const Environment& env);

}  // namespace tabiro
