/*
 * Every history file write or removal passes through here: a test fault set with
 * SetHistoryFaultForTesting is asked first, and its error is returned without touching the disk.
 */
#include "history/history_files.h"

namespace tabiro {
namespace {
HistoryFault& Fault() {
    static HistoryFault fault;
    return fault;
}
}  // namespace

void SetHistoryFaultForTesting(HistoryFault fault) { Fault() = std::move(fault); }

WriteOutcome WriteHistoryFile(const std::filesystem::path& file, std::string_view bytes) {
    // An empty std::function throws when called, so the fault is asked only when one is set.
    if (Fault()) {
        if (const std::error_code error = Fault()("write", file)) return {error};
    }
    return WriteFileAtomically(file, bytes);
}

WriteOutcome RemoveHistoryFile(const std::filesystem::path& file) {
    if (Fault()) {
        if (const std::error_code error = Fault()("remove", file)) return {error};
    }
    std::error_code error;
    std::filesystem::remove(file, error);
    return {error};
}

}  // namespace tabiro
