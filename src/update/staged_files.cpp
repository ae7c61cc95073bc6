/*
 * Moves every file of a staging tree to the same relative place under the destination, parking
 * whatever stood there under the replaced folder. Moves records each file moved and each folder
 * made, so that when any entry fails, TakeBack restores the parked files and removes the new files
 * and folders, newest first.
 */
#include "update/staged_files.h"

#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace tabiro {
namespace {

// What has been changed so far, to be taken back when a later file cannot move.
class Moves {
  public:
    Moves(const fs::path& destination, const fs::path& replaced)
        : destination_(destination), replaced_(replaced) {}

    // The folders of `relative` below the destination, made where missing; false when one is
    // anything but a real folder.
    bool Folders(const fs::path& relative) {
        // For "a/b" the loop checks destination/a, then destination/a/b; an empty path, as for a
        // top-level file, makes nothing and succeeds.
        fs::path folder = destination_;
        for (const fs::path& part : relative) {
            folder /= part;
            std::error_code error;
            const fs::file_status status = fs::symlink_status(folder, error);
            if (status.type() == fs::file_type::directory) continue;
            // A file or link standing where a folder belongs fails rather than being followed or
            // replaced.
            if (fs::exists(status) || !fs::create_directory(folder, error) || error) return false;
            made_.push_back(folder);
        }
        return true;
    }

    bool File(const fs::path& from, const fs::path& relative) {
        if (!Folders(relative.parent_path())) return false;
        const fs::path target = destination_ / relative;
        const fs::path kept = replaced_ / relative;
        std::error_code error;
        const fs::file_status status = fs::symlink_status(target, error);
        const bool stood = fs::exists(status);
        if (stood) {
            // A folder at the file's name is refused rather than moved aside.
            if (status.type() == fs::file_type::directory) return false;
            fs::create_directories(kept.parent_path(), error);
            fs::rename(target, kept, error);
            if (error) return false;
        }
        fs::rename(from, target, error);
        if (error) {
            // The parked file is put back so a failed move leaves the target as it was.
            if (stood) fs::rename(kept, target, error);
            return false;
        }
        moved_.push_back({relative, stood});
        return true;
    }

    void TakeBack() {
        std::error_code error;
        for (auto it = moved_.rbegin(); it != moved_.rend(); ++it) {
            const fs::path target = destination_ / it->relative;
            if (it->stood) {
                fs::rename(replaced_ / it->relative, target, error);
            } else {
                fs::remove(target, error);
            }
        }
        // Folders go deepest first; removing one that still holds files fails quietly and leaves
        // it in place.
        for (auto it = made_.rbegin(); it != made_.rend(); ++it) fs::remove(*it, error);
    }

  private:
    struct Moved {
        fs::path relative;
        bool stood;  // something stood there, now under replaced_
    };
    fs::path destination_;
    fs::path replaced_;
    std::vector<Moved> moved_;
    std::vector<fs::path> made_;
};

}  // namespace

bool MoveIntoPlace(const fs::path& staging, const fs::path& destination, const fs::path& replaced) {
    std::error_code error;
    std::vector<fs::directory_entry> entries;
    // All entries are listed before any move, so the walk never sees the tree change as files
    // leave it; the walk gives each folder before its contents.
    for (fs::recursive_directory_iterator it(staging, error), end; !error && it != end;
         it.increment(error)) {
        entries.push_back(*it);
    }
    if (error) return false;
    Moves moves(destination, replaced);
    for (const fs::directory_entry& entry : entries) {
        const fs::path relative = entry.path().lexically_relative(staging);
        const fs::file_type type = entry.symlink_status(error).type();
        const bool moved = type == fs::file_type::directory ? moves.Folders(relative)
                           : type == fs::file_type::regular ? moves.File(entry.path(), relative)
                                                            : false;
        if (!moved) {
            moves.TakeBack();
            return false;
        }
    }
    return true;
}

}  // namespace tabiro
