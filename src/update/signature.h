// Checks a minisign signature (prehashed Ed25519, "ED") of a downloaded update archive.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tabiro {

enum class SignatureCheck {
    Good,
    BadPublicKey,          // the key setting holds no minisign public key
    NoSignature,           // the signature file could not be fetched or is empty
    Malformed,             // not a minisign signature (an HTML page, say)
    UnsupportedAlgorithm,  // a legacy or unknown algorithm: only the prehashed one is taken
    OtherKey,              // signed with another key
    ArchiveChanged,        // the archive does not match its signature
    CommentChanged,        // the trusted comment does not match its signature
    WrongFile,             // the trusted comment names no "file:" of this archive
    WrongVersion,          // the trusted comment names another version
    ArchiveUnreadable,     // the downloaded file could not be read back
};

using Blake2b512 = std::array<unsigned char, 64>;

// The BLAKE2b-512 digest of bytes in memory.
Blake2b512 HashBytes(std::string_view bytes);

// The BLAKE2b-512 digest of a file's bytes; nullopt when it cannot be read.
std::optional<Blake2b512> HashFile(const std::filesystem::path& path);

struct SignatureExpectation {
    std::string_view publicKey;  // base64, as in a minisign public key file's second line
    std::string_view fileName;   // required in the trusted comment as "file:NAME"
    std::string_view version;    // required in the trusted comment as "version:VERSION"
};

// Checks the signature file's text against the archive's digest.
SignatureCheck CheckSignature(std::string_view signatureFile, const Blake2b512& archiveDigest,
                              const SignatureExpectation& expected);

// Checks a downloaded file against its signature file's text.
SignatureCheck VerifyFile(const std::filesystem::path& file, std::string_view signatureFile,
                          const SignatureExpectation& expected);

// What the user is told when a check fails (Japanese, one sentence).
std::string_view SignatureFailureReason(SignatureCheck check);

}  // namespace tabiro
