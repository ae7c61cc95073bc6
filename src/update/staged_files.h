// Puts the files of an unpacked update in place all at once, or not at all.
#pragma once

#include <filesystem>

namespace tabiro {

// Moves every file and folder under `staging` to the same place under `destination`. What
// stood at a file's place is moved under `replaced` first; when one file cannot move, every
// file moved so far is taken back and what stood there put back, and false is returned.
// Folders on the way are made where missing; one that is a link or a file fails the move.
// All three folders are on one file system (moves are renames).
bool MoveIntoPlace(const std::filesystem::path& staging, const std::filesystem::path& destination,
                   const std::filesystem::path& replaced);

}  // namespace tabiro
