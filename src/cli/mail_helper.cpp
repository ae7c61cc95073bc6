#include "cli/mail_helper.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/commands.h"
#include "cli/localized.h"
#include "cli/options.h"

namespace tabiro::cli {
namespace {

constexpr std::string_view kMailHelperName = "tabiro-text-mail";

// Where the helper is looked for, given the folder of the running tabiro-text: beside it (a
// build) and in ../libexec/tabiro (an installed program).
std::vector<std::string> MailHelperPlaces(std::string_view programFolder) {
    const std::filesystem::path folder(programFolder);
    return {(folder / kMailHelperName).string(),
            (folder / ".." / "libexec" / "tabiro" / kMailHelperName).lexically_normal().string()};
}

// Whether the arguments run reply-start on a text (not its --help, not a wrong command line,
// which tabiro-text tells of itself).
bool RunsInMailHelper(const std::vector<std::string>& args) {
    std::string error;
    const std::optional<Invocation> invocation = ParseArguments(args, error);
    return invocation && invocation->command == "reply-start" && !invocation->help &&
           !invocation->version;
}

}  // namespace

void HandReplyStartToMailHelper(int argc, char* argv[]) {
    if (!RunsInMailHelper(std::vector<std::string>(argv + 1, argv + argc))) return;
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return;
    for (const std::string& helper : MailHelperPlaces(self.parent_path().string())) {
        if (::access(helper.c_str(), X_OK) == 0) ::execv(helper.c_str(), argv);
    }
}

// Reached only when the helper could not be started in its stead.
CommandOutcome ReplyStartCommand(const CommandInput& in) {
    CommandOutcome outcome;
    outcome.refusal = Say(say::kMailHelperMissing, in.options.japanese, {kMailHelperName});
    return outcome;
}

}  // namespace tabiro::cli
