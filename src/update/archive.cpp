#include "update/archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <lhasa.h>
}

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/file_io.h"

namespace tabiro {
namespace {

struct Entry {
    std::vector<std::string> components;
    bool directory = false;
    bool executable = false;
};

class Reader {
  public:
    explicit Reader(const std::filesystem::path& archive)
        : path_(archive.string()),
          stream_(lha_input_stream_from(path_.data()), lha_input_stream_free),
          reader_(stream_ ? lha_reader_new(stream_.get()) : nullptr, lha_reader_free) {
        if (reader_) lha_reader_set_dir_policy(reader_.get(), LHA_READER_DIR_PLAIN);
    }
    LHAReader* get() const { return reader_.get(); }

  private:
    std::string path_;  // the library asks for a mutable name
    std::unique_ptr<LHAInputStream, decltype(&lha_input_stream_free)> stream_;
    std::unique_ptr<LHAReader, decltype(&lha_reader_free)> reader_;
};

bool IsSeparator(char c) { return c == '/' || c == '\\' || c == '\xFF'; }

// A stored name that climbs out (a ".." component) or starts at the root.
bool ReachesOut(std::string_view name) {
    if (!name.empty() && IsSeparator(name.front())) return true;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && !IsSeparator(name[i])) continue;
        if (name.substr(start, i - start) == "..") return true;
        start = i + 1;
    }
    return false;
}

std::size_t Le16(const std::uint8_t* bytes) { return bytes[0] | (bytes[1] << 8); }

// Checks the names as stored in the raw header, before the library tidies them: it drops ".."
// components without a word, and an archive holding one must fail as a whole. False also for a
// header level this reader does not know.
bool StoredNamesStayInside(const LHAFileHeader& header) {
    const std::uint8_t* raw = header.raw_data;
    const std::size_t size = header.raw_data_len;
    auto text = [raw](std::size_t at, std::size_t length) {
        return std::string_view(reinterpret_cast<const char*>(raw) + at, length);
    };
    std::size_t extension = 0;  // where the size of the first extended header stands
    switch (header.header_level) {
        case 0:
        case 1: {
            // The name is in the fixed part; level 1 adds extended headers after CRC and OS.
            if (size < 22 || 22 + std::size_t{raw[21]} > size) return false;
            if (ReachesOut(text(22, raw[21]))) return false;
            if (header.header_level == 0) return true;
            extension = 22 + std::size_t{raw[21]} + 3;
            break;
        }
        case 2:
            extension = 24;
            break;
        default:
            return false;
    }
    // Each extended header: its type, its data, and the size of the next one (0: the last).
    while (extension + 2 <= size) {
        const std::size_t length = Le16(raw + extension);
        if (length == 0) break;
        if (length < 3 || extension + 2 + length > size) return false;
        const std::uint8_t type = raw[extension + 2];
        if ((type == 0x01 || type == 0x02) && ReachesOut(text(extension + 3, length - 3))) {
            return false;
        }
        extension += length;
    }
    return true;
}

// The entry's place below the destination, or nullopt when it has none that is safe.
std::optional<Entry> SafeEntry(const LHAFileHeader& header) {
    if (!StoredNamesStayInside(header)) return std::nullopt;
    Entry entry;
    entry.directory = std::string_view(header.compress_method) == LHA_COMPRESS_TYPE_DIR;
    if (header.symlink_target != nullptr) return std::nullopt;
    if (LHA_FILE_HAVE_EXTRA(&header, LHA_FILE_UNIX_PERMS)) {
        const unsigned type = header.unix_perms & S_IFMT;
        if (type != 0 && type != (entry.directory ? S_IFDIR : S_IFREG)) return std::nullopt;
        entry.executable = (header.unix_perms & 0111) != 0;
    }
    if (!entry.directory && (header.filename == nullptr || *header.filename == '\0')) {
        return std::nullopt;
    }
    const std::string name = std::string(header.path != nullptr ? header.path : "") +
                             (header.filename != nullptr ? header.filename : "");
    if (name.empty() || name.front() == '/') return std::nullopt;
    std::string_view rest = name;
    while (!rest.empty()) {
        const std::size_t end = rest.find('/');
        const std::string_view part = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (part == "..") return std::nullopt;
        if (part.empty() || part == ".") continue;
        entry.components.emplace_back(part);
    }
    if (entry.components.empty()) return std::nullopt;
    return entry;
}

// True when the archive's bytes end at `offset`, or hold the end mark (a zero byte) there.
bool EndsAt(const std::filesystem::path& archive, std::uint64_t offset) {
    std::ifstream file(archive, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(offset));
    const int next = file.get();
    return next == std::char_traits<char>::eof() || next == 0;
}

// All entries, checked; nullopt when any is unsafe or its data does not match its checksum.
std::optional<std::vector<Entry>> CheckedEntries(const std::filesystem::path& archive) {
    Reader reader(archive);
    if (reader.get() == nullptr) return std::nullopt;
    std::vector<Entry> entries;
    std::uint64_t nextHeader = 0;  // where the header after the current entry begins
    while (const LHAFileHeader* header = lha_reader_next_file(reader.get())) {
        std::optional<Entry> entry = SafeEntry(*header);
        if (!entry) return std::nullopt;
        if (!entry->directory && lha_reader_check(reader.get(), nullptr, nullptr) == 0) {
            return std::nullopt;
        }
        entries.push_back(std::move(*entry));
        nextHeader += header->raw_data_len + header->compressed_length;
    }
    // The library ends the walk alike at the end mark and at a header it cannot read (one
    // without a name, say): only the first is a whole archive.
    if (entries.empty() || !EndsAt(archive, nextHeader)) return std::nullopt;
    return entries;
}

class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Fd& operator=(Fd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

  private:
    int fd_;
};

// Opens (making when missing) the folders below `root`, never following a link.
Fd OpenFolderBelow(int root, const std::vector<std::string>& folders) {
    Fd current(::dup(root));
    for (const std::string& name : folders) {
        if (current.get() < 0) break;
        int next = ::openat(current.get(), name.c_str(), O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT && ::mkdirat(current.get(), name.c_str(), 0755) == 0) {
            next = ::openat(current.get(), name.c_str(), O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        current = Fd(next);
    }
    return current;
}

// Writes the reader's current file under a temporary name and renames it over `name`, so a link
// or file standing there is replaced, not written through.
bool WriteEntry(LHAReader* reader, int folder, const std::string& name, bool executable) {
    const std::string temporary = "." + name + ".unpacking";
    ::unlinkat(folder, temporary.c_str(), 0);
    const mode_t mode = executable ? 0755 : 0644;
    Fd file(::openat(folder, temporary.c_str(),
                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (file.get() < 0) return false;
    bool ok = ::fchmod(file.get(), mode) == 0;  // whatever the umask left
    std::vector<char> buffer(1 << 16);
    std::size_t got = 0;
    while (ok && (got = lha_reader_read(reader, buffer.data(), buffer.size())) > 0) {
        ok = WriteAll(file.get(), std::string_view(buffer.data(), got)).Ok();
    }
    ok = ok && ::fsync(file.get()) == 0;
    file = Fd();
    ok = ok && ::renameat(folder, temporary.c_str(), folder, name.c_str()) == 0;
    if (!ok) ::unlinkat(folder, temporary.c_str(), 0);
    return ok;
}

}  // namespace

ExtractResult ExtractArchive(const std::filesystem::path& archive,
                             const std::filesystem::path& destination) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(archive, error)) return kNoArchive;
    const std::optional<std::vector<Entry>> entries = CheckedEntries(archive);
    if (!entries) return kUnsafeOrDamaged;

    const Fd root(::open(destination.c_str(), O_DIRECTORY | O_CLOEXEC));
    if (root.get() < 0) return kWriteFailed;
    Reader reader(archive);
    if (reader.get() == nullptr) return kWriteFailed;
    for (const Entry& entry : *entries) {
        if (lha_reader_next_file(reader.get()) == nullptr) return kWriteFailed;
        std::vector<std::string> folders = entry.components;
        if (entry.directory) {
            if (OpenFolderBelow(root.get(), folders).get() < 0) return kWriteFailed;
            continue;
        }
        const std::string name = folders.back();
        folders.pop_back();
        const Fd folder = OpenFolderBelow(root.get(), folders);
        if (folder.get() < 0 || !WriteEntry(reader.get(), folder.get(), name, entry.executable)) {
            return kWriteFailed;
        }
    }
    return kExtracted;
}

}  // namespace tabiro
