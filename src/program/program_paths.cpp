#include "program/program_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace tabiro {
namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// An XDG base folder: the variable when it holds an absolute path, else the default under HOME.
fs::path BaseFolder(const std::string& variable, const std::string& home, const char* fallback) {
    if (!variable.empty() && fs::path(variable).is_absolute()) return variable;
    return fs::path(home) / fallback;
}

}  // namespace

ProgramPaths ProgramPaths::Portable(const fs::path& folder) {
    return {false, folder, folder, folder, folder};
}

Environment Environment::FromProcess() {
    return {Variable("HOME"), Variable("XDG_CONFIG_HOME"), Variable("XDG_DATA_HOME")};
}

ProgramPaths ChooseProgramPaths(const fs::path& programFolder, const Environment& env) {
    // A folder the user cannot write, or root's: a system prefix, whatever stands in it (a run
    // as root may have left a settings file there). Root, too, then keeps its files under its
    // HOME.
    struct stat folder {};
    const bool system = ::access(programFolder.c_str(), W_OK) != 0 ||
                        ::stat(programFolder.c_str(), &folder) != 0 || folder.st_uid == 0;
    if (!system) return ProgramPaths::Portable(programFolder);
    return {true, programFolder, BaseFolder(env.configHome, env.home, ".config") / "tabiro",
            BaseFolder(env.dataHome, env.home, ".local/share") / "tabiro",
            programFolder.parent_path() / "share" / "tabiro"};
}

}  // namespace tabiro
