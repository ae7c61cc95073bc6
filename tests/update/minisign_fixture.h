// Keys and signatures made with the real minisign tool, in a scratch folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tabiro::testing {

// Runs a program with arguments (no shell) and returns its exit status.
int RunProgram(const std::vector<std::string>& argv);

struct MinisignKey {
    std::filesystem::path secretKeyFile;
    std::string publicKey;  // base64, as the setting holds it
};

// A fresh key pair without a password.
MinisignKey MakeMinisignKey(const std::filesystem::path& folder, const std::string& name);

// The text of a signature of `file` with the trusted comment; `legacy` signs the file itself
// rather than its hash.
std::string SignWithMinisign(const MinisignKey& key, const std::filesystem::path& file,
                             const std::string& trustedComment, bool legacy = false);

}  // namespace tabiro::testing
