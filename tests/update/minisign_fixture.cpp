/*
 * Test helpers that run the minisign command-line tool. RunProgram spawns a program and returns
 * its exit code. MakeMinisignKey generates a key pair in a folder and reads back the public key.
 * SignWithMinisign signs a file and returns the text of the signature file. A failing tool run
 * throws runtime_error, so a test stops at the first step that fails.
 */
#include "minisign_fixture.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <sstream>
#include <stdexcept>

#include "io/file_io.h"

extern char** environ;

namespace tabiro::testing {
namespace {

// Any nonzero status fails, including -1 from RunProgram, and the message names the step.
void Require(int status, const char* what) {
    if (status != 0) throw std::runtime_error(std::string("minisign failed: ") + what);
}

}  // namespace

// args points into argv's strings, so argv must outlive the spawn. The result is -1 when spawning
// fails, when waitpid fails or when the child ends by a signal; otherwise it is the child's exit
// status.
int RunProgram(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // The tool's chatter would only clutter the test output.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output goes to /dev/null; standard error still reaches the test output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawnp searches PATH for the program name.
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

MinisignKey MakeMinisignKey(const std::filesystem::path& folder, const std::string& name) {
    MinisignKey key;
    key.secretKeyFile = folder / (name + ".key");
    const std::filesystem::path publicFile = folder / (name + ".pub");
    Require(RunProgram({"minisign", "-G", "-f", "-W", "-p", publicFile.string(), "-s",
                        key.secretKeyFile.string()}),
            "key generation");
    // The public key file: an untrusted comment line, then the key in base64.
    std::istringstream lines(ReadWholeFile(publicFile).value_or(""));
    // The first read takes the comment line. The second overwrites it with the key line.
    std::getline(lines, key.publicKey);
    std::getline(lines, key.publicKey);
    return key;
}

std::string SignWithMinisign(const MinisignKey& key, const std::filesystem::path& file,
                             const std::string& trustedComment, bool legacy) {
    // The signature is written beside the file, under its name plus ".minisig".
    const std::filesystem::path signature = file.string() + ".minisig";
    std::vector<std::string> argv{"minisign", "-S",          "-s", key.secretKeyFile.string(),
                                  "-m",       file.string(), "-x", signature.string(),
                                  "-t",       trustedComment};
    if (legacy) argv.push_back("-l");
    Require(RunProgram(argv), "signing");
    // The result is an empty string when the signature file cannot be read.
    return ReadWholeFile(signature).value_or("");
}

}  // namespace tabiro::testing
