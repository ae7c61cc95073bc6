/*
 * Tests how a FileStamp of size, modification time in nanoseconds and content hash decides whether
 * a file changed. CompareWithKnown reports Changed when the size or the hash differs, None when
 * only the time moved, and Gone when there is no stamp. StampOnDisk must equal StampOf for the
 * bytes just written, and it must return nothing for a removed file.
 */
#include "files/file_stamp.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "../scratch_folder.h"

namespace tabiro::files {
namespace {

TEST(CompareWithKnown, AChangeIsOfSizeOrBytesNeverOfTimeAlone) {
    // The fields are size, modification time and hash, and each case below varies them against
    // this known stamp.
    const FileStamp known{5, 1000, 77};
    struct Case {
        const char* name;
        std::optional<FileStamp> now;
        DiskChange expected;
    };
    // The "coarse clock" case keeps the size and the time but changes the hash, and it must still
    // count as a change.
    const Case cases[] = {
        {"as it was", FileStamp{5, 1000, 77}, DiskChange::None},
        {"touched: a new time, the same bytes", FileStamp{5, 2000, 77}, DiskChange::None},
        {"longer", FileStamp{6, 2000, 78}, DiskChange::Changed},
        {"shorter at the same time", FileStamp{4, 1000, 77}, DiskChange::Changed},
        {"other bytes of the same size", FileStamp{5, 2000, 78}, DiskChange::Changed},
        {"other bytes under a coarse clock", FileStamp{5, 1000, 78}, DiskChange::Changed},
        {"deleted", std::nullopt, DiskChange::Gone},
    };
    for (const Case& c : cases) EXPECT_EQ(CompareWithKnown(known, c.now), c.expected) << c.name;
}

TEST(StampOnDisk, IsTheStampOfTheBytesTheFileHolds) {
    const std::filesystem::path folder = FreshScratchFolder("tabiro-stamp");
    const std::filesystem::path file = folder / "reply.txt";
    std::ofstream(file, std::ios::binary) << "first";
    const FileStamp opened = StampOf(file, "first");
    EXPECT_EQ(StampOnDisk(file), opened);
    EXPECT_GT(opened.modifiedNs, 0);
    // A file differing by one letter must hash differently, or the equal-size checks below could
    // not see the change.
    EXPECT_NE(StampOf(file, "firsT").hash, opened.hash);
    std::ofstream(file, std::ios::binary) << "other";
    // UTIME_OMIT leaves the access time untouched. The modification time is split into seconds and
    // the remaining nanoseconds, so 1500000000 ns becomes {1, 500000000}.
    const timespec times[2] = {{0, UTIME_OMIT},
                               {opened.modifiedNs / 1000000000, opened.modifiedNs % 1000000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);  // its old time put back
    // The new bytes have the same size and the old time, so only the hash can reveal the change.
    EXPECT_EQ(CompareWithKnown(opened, StampOnDisk(file)), DiskChange::Changed);
    std::filesystem::remove(file);
    EXPECT_EQ(StampOnDisk(file), std::nullopt);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tabiro::files
