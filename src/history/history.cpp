#include "history/history.h"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <system_error>

#include "history/history_files.h"
#include "history/state_file.h"
#include "io/folder_lock.h"
#include "text/sjis.h"

namespace fs = std::filesystem;

namespace tabiro {
namespace {

// Ties a characters file left by an earlier version to the one text it was written for.
std::string LegacyFingerprint(std::string_view bytes) { return RawStateChecksum(bytes); }

std::optional<std::string> ReadHead(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string head(256, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head;
}

std::optional<int> StateNumber(const std::string& name) {
    if (!name.starts_with("Un") || !name.ends_with(".txt") || name.size() <= 6) return std::nullopt;
    int n = 0;
    const char* first = name.data() + 2;
    const char* last = name.data() + name.size() - 4;
    const auto [end, error] = std::from_chars(first, last, n);
    if (error != std::errc() || end != last || n < 1 || *first == '0') return std::nullopt;
    return n;
}

// A difference is made on a whole state only, so one step of its base suffices; a damaged
// folder cannot make the walk go on.
constexpr int kMaxBaseSteps = 1;

// A text is kept as a difference when it is this big and differs from its base in at most
// this share of its bytes; a smaller whole state costs little, and a bigger change is a new
// whole state for the ones after it to be kept on.
constexpr std::size_t kDifferenceFrom = 16 * 1024;
constexpr std::size_t kDifferenceShare = 8;

}  // namespace

fs::path HistoryStore::SnapshotPath(int n) const {
    return folder_ / ("Un" + std::to_string(n) + ".txt");
}

bool HistoryStore::SnapshotExists(int n) const {
    std::error_code ec;
    return fs::exists(SnapshotPath(n), ec);
}

fs::path HistoryStore::CharsPath(int n) const {
    return folder_ / ("Un" + std::to_string(n) + ".chars");
}

fs::path HistoryStore::ChecksumPath(int n) const {
    return folder_ / ("Un" + std::to_string(n) + ".sum");
}

std::optional<StateFile> HistoryStore::ReadState(int n) const {
    std::optional<std::string> file = ReadWholeFile(SnapshotPath(n));
    if (!file) return std::nullopt;
    if (!IsTaggedState(*file)) {
        // A raw state with a checksum beside it is damaged when it differs. One without (a
        // small text, an earlier version's, a crash before the checksum was written) is taken
        // as it is.
        const std::optional<std::string> sum = ReadWholeFile(ChecksumPath(n));
        if (sum && *sum != RawStateChecksum(*file)) return std::nullopt;
    }
    return DecodeState(*file);
}

HistoryStore::Written HistoryStore::WriteState(int n, const Snapshot& state,
                                               std::optional<Base> base) const {
    std::string file;
    int keptOn = 0;
    if (base && state.bytes.size() >= kDifferenceFrom) {
        const SharedEnds ends = FindSharedEnds(base->text, state.bytes);
        if (state.bytes.size() - ends.prefix - ends.suffix <=
            state.bytes.size() / kDifferenceShare) {
            file =
                EncodeStateDifference(state.bytes, base->text, base->number, ends, state.foreign);
            keptOn = base->number;
        }
    }
    if (keptOn == 0) file = EncodeWholeState(state.bytes, state.foreign);
    // The checksum of the text this file replaces goes first: it must never judge the new one.
    (void)RemoveHistoryFile(ChecksumPath(n));
    Written written{WriteHistoryFile(SnapshotPath(n), file), file.size(), keptOn};
    if (!written.outcome.Ok()) return written;
    // What an earlier version kept beside the state: it belonged to the text just replaced.
    (void)RemoveHistoryFile(CharsPath(n));
    // A tagged state carries its own fingerprint; a small raw one is left as any editor
    // writes it.
    if (!IsTaggedState(file) && file.size() >= kDifferenceFrom) {
        (void)WriteHistoryFile(ChecksumPath(n), RawStateChecksum(file));
    }
    return written;
}

bool HistoryStore::WriteSnapshot(int n, std::string_view text,
                                 const cp932::ForeignChars& foreign) const {
    if (!WriteState(n, Snapshot{std::string(text), foreign}).outcome.Ok()) return false;
    PruneAfter(n);
    return true;
}

void HistoryStore::PruneAfter(int n) const {
    int k = n + 1;
    while (SnapshotExists(k)) ++k;
    if (SnapshotExists(k + 1)) (void)RemoveState(k + 1);
    // The furthest first: a crash on the way leaves the run ending nearer, never a gap.
    for (--k; k > n; --k) (void)RemoveState(k);
}

WriteOutcome HistoryStore::RemoveState(int n) const {
    (void)RemoveHistoryFile(CharsPath(n));
    const WriteOutcome removed = RemoveHistoryFile(SnapshotPath(n));
    if (removed.Ok()) (void)RemoveHistoryFile(ChecksumPath(n));
    return removed;
}

std::optional<std::string> HistoryStore::LoadText(int n, int depth) const {
    std::optional<StateFile> state = ReadState(n);
    if (!state) return std::nullopt;
    if (state->base == 0) return std::move(state->middle);
    if (depth >= kMaxBaseSteps || state->base >= n) return std::nullopt;
    const std::optional<std::string> base = LoadText(state->base, depth + 1);
    if (!base) return std::nullopt;
    return ApplyStateDifference(*state, *base);
}

std::optional<Snapshot> HistoryStore::LoadSnapshot(int n) const {
    std::optional<StateFile> state = ReadState(n);
    if (!state) return std::nullopt;
    Snapshot snapshot{{}, std::move(state->foreign)};
    if (state->base == 0) {
        snapshot.bytes = std::move(state->middle);
    } else {
        if (state->base >= n) return std::nullopt;
        const std::optional<std::string> base = LoadText(state->base, kMaxBaseSteps);
        if (!base) return std::nullopt;
        std::optional<std::string> text = ApplyStateDifference(*state, *base);
        if (!text) return std::nullopt;
        snapshot.bytes = std::move(*text);
    }
    // A raw state of an earlier version may have its characters in a file beside it.
    if (snapshot.foreign.empty()) {
        if (const std::optional<std::string> chars = ReadWholeFile(CharsPath(n))) {
            std::string_view rest = *chars;
            if (CutToken(kCrLf, rest) == LegacyFingerprint(snapshot.bytes)) {
                if (auto table = cp932::ForeignChars::Parse(CutToken(kCrLf, rest))) {
                    snapshot.foreign = std::move(*table);
                }
            }
        }
    }
    return snapshot;
}

std::optional<int> HistoryStore::BaseOf(int n) const {
    const std::optional<std::string> head = ReadHead(SnapshotPath(n));
    if (!head) return std::nullopt;
    return StateBase(*head);
}

std::uint64_t HistoryStore::StoredBytes(int n) const {
    std::error_code ec;
    const auto size = fs::file_size(SnapshotPath(n), ec);
    return ec ? 0 : static_cast<std::uint64_t>(size);
}

int HistoryStore::RestorablePosition() const {
    int k = 0;
    while (SnapshotExists(k + 1)) ++k;
    return k;
}

StateRun HistoryStore::Run() const {
    int lowest = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        if (const auto n = StateNumber(it->path().filename().string())) {
            if (lowest == 0 || *n < lowest) lowest = *n;
        }
    }
    if (lowest == 0) return {};
    int last = lowest;
    while (SnapshotExists(last + 1)) ++last;
    return {lowest, last};
}

void HistoryStore::Clear() const {
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (StateNumber(name) ||
            (name.starts_with("Un") && (name.ends_with(".chars") || name.ends_with(".sum")))) {
            (void)RemoveHistoryFile(it->path());
        }
    }
}

fs::path BackupRotation::GenerationPath(int g) const {
    return folder_ / ("Preservation" + std::to_string(g) + ".txt");
}

WriteOutcome BackupRotation::Save(std::string_view text) const {
    if (text.empty()) return {};
    // Two windows saving at once would shift the same generations and each write generation 0:
    // one of the texts would be lost while both said they were kept.
    std::error_code ec;
    const std::optional<FolderLock> held = FolderLock::Wait(folder_, kLockPatience, ec);
    if (!held) return {ec};
    fs::remove(GenerationPath(kGenerations - 1), ec);
    for (int g = kGenerations - 2; g >= 0; --g) {
        // A rename onto a name that is still there would destroy that file: leave both.
        if (fs::exists(GenerationPath(g), ec) && !fs::exists(GenerationPath(g + 1), ec)) {
            fs::rename(GenerationPath(g), GenerationPath(g + 1), ec);
        }
    }
    return WriteFileAtomically(GenerationPath(0), text);
}

}  // namespace tabiro
