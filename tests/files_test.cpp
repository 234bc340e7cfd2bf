// The file services on a drive that is a temporary directory: a round trip through the
// handles, their limits and errors, and the faults tests put in (a full disk, a directory
// that cannot be written).
#include "platform/kernel/file_faults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/kernel/dos_layer.h"
#include "platform/win16.h"
#include "tests/support/harness.h"

namespace {

// Drive numbers count A: as 0, so 3 is the D: that the paths in these tests name.
constexpr int DRIVE_D = 3;
// _lread and _lwrite return UINT, so their error value is HFILE_ERROR converted to UINT, and
// comparing against the plain HFILE_ERROR would mix signed and unsigned.
constexpr UINT READ_ERROR = static_cast<UINT>(HFILE_ERROR);

// Drive D: is a temporary directory, the current drive, at its root.
class DosFiles : public ::testing::Test {
protected:
    // The host directory behind D:; tests read and write it directly to check what the handles did
    // on the host.
    harness::TempDir drive;

    // Faults are cleared before mapping so none left by an earlier test applies, and the logs are
    // cleared last so the call log begins with each test's own first call.
    void SetUp() override {
        headless::Install();
        platform::ClearFileFaults();
        drive.MakeDir("Data");
        dos::ResetDrives();
        ASSERT_TRUE(dos::MapDrive(DRIVE_D, drive.path()));
        ASSERT_TRUE(dos::SelectDrive(DRIVE_D));
        headless::ClearLogs();
    }

    // Runs even when an assertion ends a test early, so no fault or drive mapping leaks into the
    // next test.
    void TearDown() override {
        platform::ClearFileFaults();
        dos::ResetDrives();
    }
};

TEST_F(DosFiles, RoundTripThroughHandles) {
    // The explicit length keeps the NUL and the bytes after it, which a C-string constructor would
    // cut off.
    const std::string data("line 1\r\n\0\xFF end", 15);
    // The host directory is "Data" but the path says DATA: the existing directory is found in any
    // case, while the new file keeps the case it was given, as the host read below shows.
    const HFILE created = _lcreat("D:\\DATA\\Test.Bin", 0);
    ASSERT_NE(created, HFILE_ERROR);
    EXPECT_GE(created, 1);
    EXPECT_LT(created, 0x100);  // a handle from the table, not a host descriptor
    EXPECT_EQ(_lwrite(created, data.data(), 9), 9u);
    EXPECT_EQ(_lwrite(created, data.data() + 9, 6), 6u);
    EXPECT_EQ(_lclose(created), 0);
    EXPECT_EQ(drive.Read("Data/Test.Bin"), data);

    const HFILE opened = _lopen("data\\test.bin", OF_READ);
    ASSERT_NE(opened, HFILE_ERROR);
    char buffer[32];
    EXPECT_EQ(_lread(opened, buffer, 10), 10u);
    // Twenty bytes are asked for but only 15 - 10 = 5 remain.
    EXPECT_EQ(_lread(opened, buffer + 10, 20), 5u);
    EXPECT_EQ(_lread(opened, buffer, 20), 0u);  // the end
    EXPECT_EQ(std::string(buffer, 15), data);
    EXPECT_EQ(_lwrite(opened, "x", 1), READ_ERROR);  // opened for reading only
    EXPECT_EQ(_lclose(opened), 0);
    // The first close freed the handle, so a second close of the same number fails.
    EXPECT_EQ(_lclose(opened), HFILE_ERROR);

    // Reads and writes leave no record here: the log must hold exactly these five opening and
    // closing calls, each with the path it was given and its result.
    const std::vector<platform::CallRecord>& log = headless::Calls();
    const struct {
        const char* call;
        const char* detail;
        LONG result;
    } table[] = {
        {"_lcreat", "D:\\DATA\\Test.Bin", created},
        {"_lclose", "D:\\DATA\\Test.Bin", 0},
        {"_lopen", "data\\test.bin", opened},
        {"_lclose", "data\\test.bin", 0},
        {"_lclose", nullptr, HFILE_ERROR},
    };
    // ASSERT rather than EXPECT, so the loop below never indexes past the end of the log.
    ASSERT_EQ(log.size(), std::size(table));
    for (size_t i = 0; i < std::size(table); ++i) {
        EXPECT_EQ(log[i].call, table[i].call) << "row " << i;
        if (table[i].detail) {
            EXPECT_EQ(log[i].detail, table[i].detail) << "row " << i;
        }
        EXPECT_EQ(log[i].result, table[i].result) << "row " << i;
    }
}

// A name in the program's code page is a UTF-8 name on the host, found again in any case;
// what the file holds is written as given.
TEST_F(DosFiles, NamesCrossToTheHostAsUtf8) {
    // The directory is made under its UTF-8 name, so the create below must reach it through the
    // name conversion and case folding instead of making a second directory.
    drive.MakeDir("Donn\xC3\xA9" "es");
    const HFILE created = _lcreat("D:\\DONN\xC9" "ES\\Caf\xE9.txt", 0);
    ASSERT_NE(created, HFILE_ERROR);
    EXPECT_EQ(_lwrite(created, "caf\xE9", 4), 4u);
    EXPECT_EQ(_lclose(created), 0);
    EXPECT_EQ(drive.Read("Donn\xC3\xA9" "es/Caf\xC3\xA9.txt"), "caf\xE9");
    const HFILE opened = _lopen("donn\xE9" "es\\CAF\xC9.TXT", OF_READ);
    EXPECT_NE(opened, HFILE_ERROR);
    EXPECT_EQ(_lclose(opened), 0);
}

TEST_F(DosFiles, CreateTruncatesAndZeroByteWriteCuts) {
    drive.Write("Data/old.txt", "a long old content");
    HFILE file = _lcreat("data\\OLD.TXT", 0);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lwrite(file, "abcdef", 6), 6u);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(drive.Read("Data/old.txt"), "abcdef");
    EXPECT_FALSE(drive.Exists("Data/OLD.TXT"));  // the existing name is used

    file = _lopen("data\\old.txt", OF_READWRITE);
    ASSERT_NE(file, HFILE_ERROR);
    char buffer[3];
    EXPECT_EQ(_lread(file, buffer, 3), 3u);
    // A zero-byte write cuts the file at the current position: after reading 3 of "abcdef", the
    // file is left holding "abc".
    EXPECT_EQ(_lwrite(file, buffer, 0), 0u);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(drive.Read("Data/old.txt"), "abc");
}

TEST_F(DosFiles, FailuresGiveTheErrorHandle) {
    struct Case {
        const char* label;
        HFILE result;
    };
    // Each call runs while the array is built, in this order, and the loop below only checks the
    // handles they returned.
    const Case cases[] = {
        {"open missing", _lopen("data\\missing.txt", OF_READ)},
        {"open directory", _lopen("data", OF_READ)},
        {"open bad mode", _lopen("data", 3)},
        {"create in missing directory", _lcreat("nowhere\\x.txt", 0)},
        {"create over directory", _lcreat("DATA", 0)},
        {"create wildcard", _lcreat("data\\*.txt", 0)},
        {"create on unmapped drive", _lcreat("q:\\x.txt", 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, HFILE_ERROR) << c.label;
    char buffer[4];
    // Neither the error value, a number beyond the table, nor 0 (table handles start at 1) is
    // accepted as a handle.
    EXPECT_EQ(_lread(HFILE_ERROR, buffer, 4), READ_ERROR);
    EXPECT_EQ(_lread(1234, buffer, 4), READ_ERROR);
    EXPECT_EQ(_lwrite(0, "x", 1), READ_ERROR);
}

TEST_F(DosFiles, HandleTableRunsOutAndRecovers) {
    std::vector<HFILE> handles;
    for (;;) {
        const HFILE file = _lcreat(("data\\f" + std::to_string(handles.size()) + ".txt").c_str(), 0);
        if (file == HFILE_ERROR) break;
        // Stops the test if the table never runs out, instead of creating files without end.
        ASSERT_LT(handles.size(), 100u);
        handles.push_back(file);
    }
    EXPECT_GE(handles.size(), 15u);
    std::vector<HFILE> sorted = handles;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());

    EXPECT_EQ(_lclose(handles[3]), 0);
    const HFILE again = _lopen("data\\f0.txt", OF_READ);
    // With only slot 3 free, the next open must take it.
    EXPECT_EQ(again, handles[3]);  // the freed slot
    // handles[3] now names the reopened f0.txt, so this loop closes that file too.
    for (HFILE file : handles) _lclose(file);
}

TEST_F(DosFiles, FullDiskWritesShortThenFails) {
    // Ten bytes fit under this name: 6 are written, then 4 of the next 6 (6 + 4 = 10), and every
    // write after that fails.
    platform::FailFileWrites("/VINTO.INI", 10);
    HFILE file = _lcreat("Data\\VINTO.INI", 0);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lwrite(file, "123456", 6), 6u);
    EXPECT_EQ(_lwrite(file, "abcdef", 6), 4u);  // what fits
    EXPECT_EQ(_lwrite(file, "z", 1), READ_ERROR);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(drive.Read("Data/VINTO.INI"), "123456abcd");

    // Other names write on; after clearing, so does this one.
    file = _lcreat("Data\\other.ini", 0);
    // Only the name given to the fault is limited, so twelve bytes go through here.
    EXPECT_EQ(_lwrite(file, "123456789012", 12), 12u);
    EXPECT_EQ(_lclose(file), 0);
    platform::ClearFileFaults();
    file = _lcreat("Data\\VINTO.INI", 0);
    EXPECT_EQ(_lwrite(file, "123456789012", 12), 12u);
    EXPECT_EQ(_lclose(file), 0);
}

TEST_F(DosFiles, UnwritableDirectoryRefusesCreates) {
    // The fault names the host spelling, yet the create spelled in other case is still refused,
    // and no file is left in either case.
    platform::FailFileCreates("/Data/Vintobt.bat");
    EXPECT_EQ(_lcreat("data\\VINTOBT.BAT", 0), HFILE_ERROR);
    EXPECT_FALSE(drive.Exists("Data/Vintobt.bat"));
    EXPECT_FALSE(drive.Exists("Data/VINTOBT.BAT"));
    const HFILE other = _lcreat("data\\other.bat", 0);
    EXPECT_NE(other, HFILE_ERROR);
    _lclose(other);
    // Both creates are logged, the refused one first with its error result.
    const std::vector<platform::CallRecord> creates = headless::CallsNamed("_lcreat");
    ASSERT_EQ(creates.size(), 2u);
    EXPECT_EQ(creates[0].result, HFILE_ERROR);
}

}  // namespace
