/*
 * Verifies a minisign signature of the prehashed Ed25519 kind. The archive's BLAKE2b-512 digest is
 * computed from the file and the four-line signature text is parsed. CheckSignature then tests the
 * format, algorithm, key id, the signature over the digest, the global signature over the trusted
 * comment, and the file and version tokens, returning at the first failure.
 */
#include "update/signature.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <vector>

namespace tabiro {
namespace {

constexpr std::size_t kKeyIdBytes = 8;

bool SodiumReady() {
    // A function-local static runs sodium_init once and keeps its answer for every later call.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::optional<std::vector<unsigned char>> DecodeBase64(std::string_view text) {
    std::vector<unsigned char> bytes(text.size() + 1);  // never empty: the library wants a buffer
    std::size_t length = 0;
    // Spaces and tabs are skipped; any other non-base64 character fails the decode.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), " \t", &length,
                          nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
        return std::nullopt;
    }
    bytes.resize(length);
    return bytes;
}

// Trailing carriage returns and spaces are dropped, so CRLF line endings parse like LF ones.
std::string_view TrimLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    return line;
}

// The first line of `text`, which then holds the rest.
std::string_view NextLine(std::string_view& text) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // Without a newline the whole text is the line and text becomes empty, so later calls give
    // empty lines, which fail the format check.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return TrimLine(line);
}

bool HasToken(std::string_view comment, std::string_view token) {
    while (!comment.empty()) {
        const std::size_t end = comment.find_first_of(" \t");
        // Tokens are compared whole: in the comment "file:TbrDL.lzh version:2", "file:TbrDL.lzh"
        // matches but "file:TbrDL" does not.
        if (comment.substr(0, end) == token) return true;
        comment.remove_prefix(end == std::string_view::npos ? comment.size() : end + 1);
    }
    return false;
}

// Holds what follows the two-byte algorithm tag: an 8-byte key id, then the 32-byte Ed25519 key,
// with no padding between the byte arrays.
struct PublicKey {
    unsigned char keyId[kKeyIdBytes];
    unsigned char key[crypto_sign_PUBLICKEYBYTES];
};

std::optional<PublicKey> ReadPublicKey(std::string_view base64) {
    const auto bytes = DecodeBase64(TrimLine(base64));
    // The key must decode to exactly 2 + 40 = 42 bytes and begin with "Ed"; the bytes after the
    // tag are copied straight into PublicKey.
    if (!bytes || bytes->size() != 2 + sizeof(PublicKey) || (*bytes)[0] != 'E' ||
        (*bytes)[1] != 'd') {
        return std::nullopt;
    }
    PublicKey key;
    std::copy(bytes->begin() + 2, bytes->end(), reinterpret_cast<unsigned char*>(&key));
    return key;
}

}  // namespace

Blake2b512 HashBytes(std::string_view bytes) {
    Blake2b512 digest{};
    if (!SodiumReady()) return digest;
    crypto_generichash(digest.data(), digest.size(),
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr,
                       0);
    return digest;
}

std::optional<Blake2b512> HashFile(const std::filesystem::path& path) {
    if (!SodiumReady()) return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
    std::vector<unsigned char> buffer(1 << 16);
    ssize_t got = 0;
    while ((got = ::read(fd, buffer.data(), buffer.size())) > 0) {
        crypto_generichash_update(&state, buffer.data(), static_cast<unsigned long long>(got));
    }
    ::close(fd);
    // got ends at 0 at end of file and below 0 on a read error, which discards the partial digest.
    if (got < 0) return std::nullopt;
    Blake2b512 digest;
    crypto_generichash_final(&state, digest.data(), digest.size());
    return digest;
}

SignatureCheck CheckSignature(std::string_view signatureFile, const Blake2b512& archiveDigest,
                              const SignatureExpectation& expected) {
    if (!SodiumReady()) return SignatureCheck::Malformed;
    // The key is checked before the signature text, so a bad key setting is reported even when no
    // signature was fetched.
    const std::optional<PublicKey> key = ReadPublicKey(expected.publicKey);
    if (!key) return SignatureCheck::BadPublicKey;
    if (TrimLine(signatureFile).empty()) return SignatureCheck::NoSignature;

    std::string_view rest = signatureFile;
    const std::string_view untrusted = NextLine(rest);
    const auto signature = DecodeBase64(NextLine(rest));
    const std::string_view trustedLine = NextLine(rest);
    const auto globalSignature = DecodeBase64(NextLine(rest));
    constexpr std::string_view kTrustedPrefix = "trusted comment: ";
    // A valid signature line decodes to 2 + 8 + 64 = 74 bytes (tag, key id, signature), and the
    // global signature decodes to 64.
    if (!untrusted.starts_with("untrusted comment:") || !trustedLine.starts_with(kTrustedPrefix) ||
        !signature || signature->size() != 2 + kKeyIdBytes + crypto_sign_BYTES ||
        !globalSignature || globalSignature->size() != crypto_sign_BYTES) {
        return SignatureCheck::Malformed;
    }
    // Only the "ED" tag, marking a signature over the digest, passes; "Ed" and any other tag end
    // here.
    if ((*signature)[0] != 'E' || (*signature)[1] != 'D') {
        return SignatureCheck::UnsupportedAlgorithm;
    }
    // Compares the key id from the settings with the one stored in the signature, before any
    // signature is verified.
    if (!std::equal(key->keyId, key->keyId + kKeyIdBytes, signature->begin() + 2)) {
        return SignatureCheck::OtherKey;
    }
    const unsigned char* archiveSignature = signature->data() + 2 + kKeyIdBytes;
    // The signed message is the 64-byte digest itself, not the archive's bytes.
    if (crypto_sign_verify_detached(archiveSignature, archiveDigest.data(), archiveDigest.size(),
                                    key->key) != 0) {
        return SignatureCheck::ArchiveChanged;
    }
    // The global signature covers the archive's signature followed by the trusted comment.
    const std::string_view comment = trustedLine.substr(kTrustedPrefix.size());
    std::vector<unsigned char> signedComment(archiveSignature,
                                             archiveSignature + crypto_sign_BYTES);
    signedComment.insert(signedComment.end(), comment.begin(), comment.end());
    if (crypto_sign_verify_detached(globalSignature->data(), signedComment.data(),
                                    signedComment.size(), key->key) != 0) {
        return SignatureCheck::CommentChanged;
    }
    if (!HasToken(comment, "file:" + std::string(expected.fileName))) {
        return SignatureCheck::WrongFile;
    }
    // An empty expected version always fails rather than matching a bare "version:" token.
    if (expected.version.empty() ||
        !HasToken(comment, "version:" + std::string(expected.version))) {
        return SignatureCheck::WrongVersion;
    }
    return SignatureCheck::Good;
}

SignatureCheck VerifyFile(const std::filesystem::path& file, std::string_view signatureFile,
                          const SignatureExpectation& expected) {
    const std::optional<Blake2b512> digest = HashFile(file);
    if (!digest) return SignatureCheck::ArchiveUnreadable;
    return CheckSignature(signatureFile, *digest, expected);
}

// The return after the switch is reached only for a value outside the enumerators, giving an empty
// message.
std::string_view SignatureFailureReason(SignatureCheck check) {
    switch (check) {
        case SignatureCheck::Good:
            return "署名は正しいものです。";
        case SignatureCheck::BadPublicKey:
            return "設定「UpdatePublicKey」が正しい公開鍵ではありません。";
        case SignatureCheck::NoSignature:
            return "署名ファイル（.minisig）を取得できませんでした。";
        case SignatureCheck::Malformed:
            return "署名ファイルの形式が正しくありません。";
        case SignatureCheck::UnsupportedAlgorithm:
            return "対応していない署名方式です（ハッシュ付きの Ed25519 署名だけを受け付けます）。";
        case SignatureCheck::OtherKey:
            return "別の鍵で署名されています。";
        case SignatureCheck::ArchiveChanged:
            return "ダウンロードしたファイルが署名と一致しません。";
        case SignatureCheck::CommentChanged:
            return "署名のコメントが書き換えられています。";
        case SignatureCheck::WrongFile:
            return "署名に書かれたファイル名が一致しません。";
        case SignatureCheck::WrongVersion:
            return "署名に書かれたバージョンがサーバーの告知と一致しません。";
        case SignatureCheck::ArchiveUnreadable:
            return "ダウンロードしたファイルを読み込めませんでした。";
    }
    return {};
}

}  // namespace tabiro
