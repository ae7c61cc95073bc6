// Every change the history makes to its files goes through here, so that a test can make any
// one of them fail (a full disk) or stop the program at it (a crash) without touching the disk.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

#include "io/file_io.h"

namespace tabiro {

// Called before each change with what it is ("write" or "remove") and the file: an error makes
// the change fail with it; an exception leaves everything after it undone, as a crash there
// would. Without a fault (the program), every change is made.
using HistoryFault =
    std::function<std::error_code(std::string_view operation, const std::filesystem::path& file)>;
void SetHistoryFaultForTesting(HistoryFault fault);

// The whole file, replaced at once (WriteFileAtomically).
WriteOutcome WriteHistoryFile(const std::filesystem::path& file, std::string_view bytes);
// A missing file is no failure.
WriteOutcome RemoveHistoryFile(const std::filesystem::path& file);

}  // namespace tabiro
