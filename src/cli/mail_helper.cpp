#include "cli/mail_helper.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "cli/commands.h"
#include "cli/localized.h"
#include "cli/options.h"

namespace tabiro::cli {

std::vector<std::string> MailHelperPlaces(std::string_view programFolder) {
    const std::filesystem::path folder(programFolder);
    return {(folder / kMailHelperName).string(),
            (folder / ".." / "libexec" / "tabiro" / kMailHelperName).lexically_normal().string()};
}

bool RunsInMailHelper(const std::vector<std::string>& args) {
    std::string error;
    const std::optional<Invocation> invocation = ParseArguments(args, error);
    return invocation && invocation->command == "reply-start" && !invocation->help &&
           !invocation->version;
}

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
