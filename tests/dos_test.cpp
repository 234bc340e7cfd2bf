// The DOS drives: names resolving onto host directories, the DOS services and their call
// log, the search along PATH, wildcards, and the environment as DOS programs see it.
#include "platform/kernel/dos_layer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/kernel/dos_text.h"
#include "platform/win16.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

constexpr int DRIVE_C = 2;
constexpr int DRIVE_D = 3;
constexpr int DRIVE_E = 4;

// Drive D: is a temporary directory with a small tree, current directory \Home\Ann;
// drive E: another one, current directory \Work. C: is the host's root, as at start.
class DosDrives : public ::testing::Test {
protected:
    harness::TempDir drives;  // d/ is drive D:, e/ drive E:
    const std::string& root = drives.path();
    harness::SavedVariable savedPath{"PATH"};
    harness::SavedVariable savedConfig{"XDG_CONFIG_HOME"};
    harness::SavedVariable savedDrives{"VINTO_DRIVES"};

    void SetUp() override {
        headless::Install();
        setenv("XDG_CONFIG_HOME", (root + "/d/Config").c_str(), 1);
        unsetenv("VINTO_DRIVES");

        drives.Write("d/Home/Ann/Notes.txt", "notes");
        drives.Write("d/Home/Ann/Full/a.txt", "a");
        drives.MakeDir("d/Home/Ann/Sub");
        drives.MakeDir("d/Home/Ann/Empty");
        drives.MakeDir("d/Home/ANN");
        drives.Write("d/Bin/tool", "#!", true);
        drives.Write("d/Bin/script", "#!");
        drives.Write("d/Bin/Notes.txt", "path notes");
        drives.Write("e/Tools/tool.exe", "MZ");
        drives.Write("e/Tools/only.bat", "@echo");
        drives.MakeDir("e/Work");

        dos::ResetDrives();
        ASSERT_TRUE(dos::MapDrive(DRIVE_D, root + "/d"));
        ASSERT_TRUE(dos::MapDrive(DRIVE_E, root + "/e"));
        ASSERT_EQ(dos::ChangeDir("D:\\Home\\Ann"), 0);
        ASSERT_EQ(dos::ChangeDir("E:\\Work"), 0);
        ASSERT_TRUE(dos::SelectDrive(DRIVE_D));
        headless::ClearLogs();
    }

    void TearDown() override { dos::ResetDrives(); }

    static std::string CurrentDir() {
        char buffer[128] = "";
        EXPECT_EQ(DosGetCurrentDir(buffer, sizeof buffer), 0);
        return buffer;
    }
};

struct CallRow {
    const char* call;
    std::string detail;
    LONG result;
};

std::string Describe(const std::vector<platform::CallRecord>& log, const std::vector<CallRow>& rows) {
    std::string text = "log:\n";
    for (const platform::CallRecord& record : log) {
        text += "  " + record.call + " \"" + record.detail + "\" " + std::to_string(record.result) + "\n";
    }
    text += "table:\n";
    for (const CallRow& row : rows) {
        text += "  " + std::string(row.call) + " \"" + row.detail + "\" " + std::to_string(row.result) + "\n";
    }
    return text;
}

void ExpectCalls(const char* label, const std::vector<CallRow>& rows) {
    const std::vector<platform::CallRecord>& log = headless::Calls();
    ASSERT_EQ(log.size(), rows.size()) << label << "\n" << Describe(log, rows);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(log[i].call, rows[i].call) << label << " row " << i << "\n" << Describe(log, rows);
        EXPECT_EQ(log[i].detail, rows[i].detail) << label << " row " << i << "\n" << Describe(log, rows);
        EXPECT_EQ(log[i].result, rows[i].result) << label << " row " << i << "\n" << Describe(log, rows);
    }
}

TEST_F(DosDrives, NamesResolveOntoHostSpelling) {
    struct Case {
        const char* name;
        const char* dosPath;
        bool exists;
        bool isDirectory;
    };
    static const Case cases[] = {
        {"notes.TXT", "D:\\Home\\Ann\\Notes.txt", true, false},
        {"..\\ANN", "D:\\Home\\ANN", true, true},  // the exact spelling beats "Ann"
        {"..\\Ann", "D:\\Home\\Ann", true, true},
        {"\\", "D:\\", true, true},
        {"\\..\\..\\home", "D:\\Home", true, true},  // the root is as far up as it goes
        {"..\\..\\..\\..", "D:\\", true, true},
        {".\\Sub\\.\\..\\NOTES.txt", "D:\\Home\\Ann\\Notes.txt", true, false},
        {"/home/Ann/sub/", "D:\\Home\\Ann\\Sub", true, true},
        {"d:", "D:\\Home\\Ann", true, true},
        {"e:file.txt", "E:\\Work\\file.txt", false, false},  // E:'s own current directory
        {"E:\\TOOLS\\Only.BAT", "E:\\Tools\\only.bat", true, false},
        {"New\\Name.Txt", "D:\\Home\\Ann\\New\\Name.Txt", false, false},  // kept as typed
        {"sub\\NEW\\..\\..\\notes.txt", "D:\\Home\\Ann\\Notes.txt", true, false},
    };
    for (const Case& c : cases) {
        const dos::Resolved resolved = dos::Resolve(c.name);
        EXPECT_TRUE(resolved.ok) << c.name;
        EXPECT_EQ(resolved.dosPath, c.dosPath) << c.name;
        EXPECT_EQ(resolved.exists, c.exists) << c.name;
        EXPECT_EQ(resolved.isDirectory, c.isDirectory) << c.name;
    }
    EXPECT_EQ(dos::Resolve("NOTES.TXT").hostPath, root + "/d/Home/Ann/Notes.txt");
    EXPECT_EQ(dos::Resolve("\\").hostPath, root + "/d");
    EXPECT_FALSE(dos::Resolve("z:\\x").ok);
    EXPECT_FALSE(dos::Resolve("1:x").ok);
}

// A command tail in words, for a host program and for a DOS command, which alone takes "/"
// as the start of a switch.
TEST(DosText, ArgumentsSplitAtBlanksAndQuotesAndForDosCommandsAtSwitches) {
    using dos::Switches;
    struct Case {
        const char* tail;
        Switches switches;
        std::vector<std::string> words;
    };
    static const Case cases[] = {
        {"  a \tb  ", Switches::IN_WORD, {"a", "b"}},
        {"\"My Tool\" \"x y\" z\"\"w", Switches::IN_WORD, {"My Tool", "x y", "zw"}},
        {"\"\" \"unclosed tail", Switches::IN_WORD, {"", "unclosed tail"}},
        {"a/b /c", Switches::IN_WORD, {"a/b", "/c"}},
        {"dir/w/P", Switches::SPLIT, {"dir", "/w", "/P"}},
        {"a /s \"x/y\" //", Switches::SPLIT, {"a", "/s", "x/y", "/", "/"}},
        {"", Switches::SPLIT, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(dos::SplitArguments(c.tail, c.switches), c.words) << c.tail;
}

// A DOS search list in folders: the pieces between ";", blanks trimmed, empty ones gone.
TEST(DosText, SearchListsSplitIntoFolders) {
    using Folders = std::vector<std::string>;
    EXPECT_EQ(dos::DosSearchFolders(" C:\\DOS ;;\t;D:; e:\\x\\"), (Folders{"C:\\DOS", "D:\\", "e:\\x\\"}));
    EXPECT_EQ(dos::SplitAt("::/bin::/usr/bin:", ":"), (Folders{"/bin", "/usr/bin"}));
}

// A large folder's names are known by an index, kept on disk for the next start: it tells
// that a name is missing, and never hides one after the folder changed or when the file
// kept is damaged.
TEST_F(DosDrives, ALargeFolderIsIndexedAndItsIndexNeverHidesAName) {
    harness::SavedVariable savedCache{"XDG_CACHE_HOME"};
    setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
    for (int i = 0; i < 1200; ++i) drives.Write("d/Big/file" + std::to_string(i), "");
    drives.Write("d/Big/Prog", "");
    const std::string big = root + "/d/Big";
    // The folder changed long enough ago for its index to be kept.
    auto settle = [&](time_t secondsAgo) {
        const struct timespec times[2] = {{time(nullptr) - secondsAgo, 0}, {time(nullptr) - secondsAgo, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, big.c_str(), times, 0), 0);
    };
    auto found = [](const char* name) {
        const dos::Resolved resolved = dos::Resolve(name);
        return resolved.exists ? resolved.dosPath : std::string("-");
    };
    settle(60);
    EXPECT_EQ(found("D:\\big\\PROG"), "D:\\Big\\Prog");
    EXPECT_EQ(found("D:\\big\\missing"), "-");
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/cache/vinto")) kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);

    const struct Step {
        const char* label;
        std::function<void()> change;
        const char* name;
        const char* expected;
    } steps[] = {
        {"from the kept index", [] {}, "D:\\big\\prog", "D:\\Big\\Prog"},
        {"a name added since", [&] { drives.Write("d/Big/Later", ""); settle(30); }, "D:\\big\\LATER", "D:\\Big\\Later"},
        {"hashes out of order", [&] {
             // The header still fits; the last thousand of its 1,202 hashes are zeroed.
             const int fd = open(kept[0].c_str(), O_WRONLY | O_CLOEXEC);
             const std::vector<char> zeros(8000, 0);
             ASSERT_EQ(pwrite(fd, zeros.data(), zeros.size(), std::filesystem::file_size(kept[0]) - zeros.size()), 8000);
             close(fd);
         }, "D:\\big\\PROG", "D:\\Big\\Prog"},
        {"a damaged index", [&] { drives.Write(kept[0].substr(root.size() + 1), "VNAMES1\ngarbage"); },
         "D:\\big\\PROG", "D:\\Big\\Prog"},
        {"an index cut short", [&] { std::filesystem::resize_file(kept[0], 70); }, "D:\\big\\later", "D:\\Big\\Later"},
    };
    for (const Step& step : steps) {
        step.change();
        // As a new start does: nothing remembered but what is on disk.
        dos::ResetDrives();
        ASSERT_TRUE(dos::MapDrive(DRIVE_D, root + "/d"));
        EXPECT_EQ(found(step.name), step.expected) << step.label;
        EXPECT_EQ(found("D:\\big\\missing"), "-") << step.label;
    }
}

// The indexes kept on disk are bounded: past 128 files, those used longest ago go, and an
// index in use counts as new however long ago it was written.
TEST_F(DosDrives, TheIndexesKeptOnDiskAreBounded) {
    harness::SavedVariable savedCache{"XDG_CACHE_HOME"};
    setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
    const std::string cache = root + "/cache/vinto";
    auto age = [](const std::string& path, time_t secondsAgo) {
        const struct timespec times[2] = {{time(nullptr) - secondsAgo, 0}, {time(nullptr) - secondsAgo, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
    };
    auto kept = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(cache)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    };
    for (const char* folder : {"A", "B"}) {
        for (int i = 0; i < 1100; ++i) drives.Write(std::string("d/") + folder + "/file" + std::to_string(i), "");
        age(root + "/d/" + folder, 60);
    }
    ASSERT_TRUE(dos::Resolve("D:\\a\\FILE1").exists);
    ASSERT_EQ(kept().size(), 1u);
    const std::string indexOfA = kept()[0];
    age(cache + "/" + indexOfA, 100000);
    for (int i = 0; i < 127; ++i) {
        const std::string other = cache + "/names-other" + std::to_string(i);
        drives.Write(other.substr(root.size() + 1), "");
        age(other, 1000 + i);
    }

    // A new start uses A's index, then makes B's.
    dos::ResetDrives();
    ASSERT_TRUE(dos::MapDrive(DRIVE_D, root + "/d"));
    EXPECT_TRUE(dos::Resolve("D:\\a\\FILE2").exists);
    EXPECT_TRUE(dos::Resolve("D:\\b\\FILE2").exists);
    const std::vector<std::string> names = kept();
    EXPECT_EQ(names.size(), 128u);
    EXPECT_TRUE(std::binary_search(names.begin(), names.end(), indexOfA)) << "in use";
    EXPECT_FALSE(std::binary_search(names.begin(), names.end(), "names-other126")) << "used longest ago";
    EXPECT_TRUE(std::binary_search(names.begin(), names.end(), "names-other125"));
}

// Names the program's code page cannot hold, or that DOS names cannot be, go by an alias.
// The alias finds its own name whatever the case it is typed in, and an alias two names of
// one directory share finds neither.
TEST_F(DosDrives, AliasesFindTheirOwnNameOrNone) {
    const std::string ann = root + "/d/Home/Ann/";
    drives.Write("d/Home/Ann/\xCE\xA9mega.doc", "omega");           // Ωmega.doc
    drives.Write("d/Home/Ann/a:b", "colon");
    drives.Write("d/Home/Ann/caf\xE9/inner.txt", "latin-1 folder");  // no UTF-8
    drives.MakeDir("d/Home/Ann/\xCE\xB8\xCE\xB7\xCF\x85\xCE\xB2");  // θηυβ and λζξθ: one alias
    drives.MakeDir("d/Home/Ann/\xCE\xBB\xCE\xB6\xCE\xBE\xCE\xB8");

    struct Case {
        const char* typed;
        std::string hostPath;  // empty: finds nothing
        const char* dosPath;
    };
    const Case cases[] = {
        {"mega~4344ab1e.DOC", ann + "\xCE\xA9mega.doc", "D:\\Home\\Ann\\\xCE\xA9mega.doc"},
        {"\xCF\x89mega.doc", "", ""},  // Greek letters have no case in the code page
        {"ab~08BD8540", ann + "a:b", "D:\\Home\\Ann\\ab~08BD8540"},
        {"CAF~3308BE7C\\inner.txt", ann + "caf\xE9/inner.txt", "D:\\Home\\Ann\\caf~3308BE7C\\inner.txt"},
        {"~D3EFAF78", "", ""},
        {"x~00000000", "", ""},
    };
    for (const Case& c : cases) {
        const dos::Resolved resolved = dos::Resolve(c.typed);
        EXPECT_EQ(resolved.exists, !c.hostPath.empty()) << c.typed;
        if (c.hostPath.empty()) continue;
        EXPECT_EQ(resolved.hostPath, c.hostPath) << c.typed;
        EXPECT_EQ(resolved.dosPath, c.dosPath) << c.typed;
    }

    // Host programs are handed the host name; what is no alias stays as typed.
    EXPECT_EQ(dos::ExpandAliases("..\\Ann\\MEGA~4344AB1E.doc"), "..\\Ann\\\xCE\xA9mega.doc");
    EXPECT_EQ(dos::ExpandAliases("~D3EFAF78"), "~D3EFAF78");
    EXPECT_EQ(dos::ExpandAliases("/x:notes~1"), "/x:notes~1");
    // Nothing is ever made under a name that is no UTF-8.
    EXPECT_TRUE(dos::IsCreatableName(ann + "caf\xE9/new \xC3\xA9t\xC3\xA9"));
    EXPECT_FALSE(dos::IsCreatableName(ann + "new\xE9"));
}

TEST_F(DosDrives, EachDriveKeepsItsOwnDirectory) {
    EXPECT_EQ(DosChangeDir("e:\\"), 0);  // another drive's directory: the current drive stays
    EXPECT_EQ(DosGetDrive(), DRIVE_D);
    EXPECT_EQ(CurrentDir(), "D:\\Home\\Ann");
    EXPECT_EQ(dos::DriveCurrentDir(DRIVE_E), "\\");

    DosSelectDrive(DRIVE_E);
    EXPECT_EQ(CurrentDir(), "E:\\");
    EXPECT_EQ(DosChangeDir("tools"), 0);
    EXPECT_EQ(CurrentDir(), "E:\\Tools");
    EXPECT_EQ(dos::CurrentHostDir(), root + "/e/Tools");

    DosSelectDrive(DRIVE_D);
    EXPECT_EQ(CurrentDir(), "D:\\Home\\Ann");

    char small[8];
    EXPECT_NE(DosGetCurrentDir(small, sizeof small), 0);
    EXPECT_STREQ(small, "D:\\Home");
}

TEST_F(DosDrives, SelectingADriveReportsTheLetterCount) {
    struct Case {
        int select;
        int drive;  // current afterwards
        int count;
    };
    static const Case cases[] = {
        {DRIVE_E, DRIVE_E, 5},
        {25, DRIVE_E, 5},  // not mapped: nothing changes
        {-1, DRIVE_E, 5},
        {26, DRIVE_E, 5},
        {DRIVE_C, DRIVE_C, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DosSelectDrive(c.select), c.count) << c.select;
        EXPECT_EQ(DosGetDrive(), c.drive) << c.select;
    }
    ASSERT_TRUE(dos::MapDrive(7, root + "/e"));
    EXPECT_EQ(DosSelectDrive(7), 8);
    ASSERT_TRUE(dos::MapDrive(25, root + "/e"));
    EXPECT_EQ(dos::DriveLetterCount(), 26);
    ASSERT_TRUE(dos::MapDrive(25, ""));
    EXPECT_EQ(dos::DriveLetterCount(), 8);
}

TEST_F(DosDrives, ServicesKeepDosRulesAndRecordEachCall) {
    struct Step {
        std::function<INT()> action;
        CallRow call;
    };
    const std::vector<Step> steps = {
        {[] { return DosMakeDir("New"); }, {"DosMakeDir", "New", 0}},
        {[] { return DosMakeDir("NEW"); }, {"DosMakeDir", "NEW", DOSERR_ACCESS_DENIED}},
        {[] { return DosMakeDir("Missing\\Deep"); }, {"DosMakeDir", "Missing\\Deep", DOSERR_PATH_NOT_FOUND}},
        {[] { return DosMakeDir("x:\\a"); }, {"DosMakeDir", "x:\\a", DOSERR_INVALID_DRIVE}},
        {[] { return DosRemoveDir("Full"); }, {"DosRemoveDir", "Full", DOSERR_ACCESS_DENIED}},
        {[] { return DosRemoveDir("Notes.txt"); }, {"DosRemoveDir", "Notes.txt", DOSERR_PATH_NOT_FOUND}},
        {[] { return DosRemoveDir("\\home\\Ann"); }, {"DosRemoveDir", "\\home\\Ann", DOSERR_CURRENT_DIRECTORY}},
        {[] { return DosRemoveDir("e:\\work"); }, {"DosRemoveDir", "e:\\work", DOSERR_CURRENT_DIRECTORY}},
        {[] { return DosRemoveDir("empty"); }, {"DosRemoveDir", "empty", 0}},
        {[] { return DosDeleteFile("*.txt"); }, {"DosDeleteFile", "*.txt", DOSERR_FILE_NOT_FOUND}},
        {[] { return DosDeleteFile("Sub"); }, {"DosDeleteFile", "Sub", DOSERR_ACCESS_DENIED}},
        {[] { return DosDeleteFile("gone.txt"); }, {"DosDeleteFile", "gone.txt", DOSERR_FILE_NOT_FOUND}},
        {[] { return DosDeleteFile("Nowhere\\gone.txt"); }, {"DosDeleteFile", "Nowhere\\gone.txt", DOSERR_PATH_NOT_FOUND}},
        {[] { return DosRenameFile("Full\\a.txt", "notes.txt"); }, {"DosRenameFile", "Full\\a.txt notes.txt", DOSERR_ACCESS_DENIED}},
        {[] { return DosRenameFile("Full\\a.txt", "e:\\a.txt"); }, {"DosRenameFile", "Full\\a.txt e:\\a.txt", DOSERR_NOT_SAME_DEVICE}},
        {[] { return DosRenameFile("Full\\a.txt", "\\Home\\Ann\\New\\moved.txt"); }, {"DosRenameFile", "Full\\a.txt \\Home\\Ann\\New\\moved.txt", 0}},
        {[] { return DosRenameFile("notes.txt", "NOTES.TXT"); }, {"DosRenameFile", "notes.txt NOTES.TXT", 0}},
        {[] { return DosRenameFile("gone", "x"); }, {"DosRenameFile", "gone x", DOSERR_FILE_NOT_FOUND}},
        {[] { return DosRenameFile("\\Home", "\\Homes"); }, {"DosRenameFile", "\\Home \\Homes", DOSERR_ACCESS_DENIED}},
        {[] { return DosDeleteFile("NOTES.TXT"); }, {"DosDeleteFile", "NOTES.TXT", 0}},
        {[] { return DosChangeDir("Sub"); }, {"DosChangeDir", "Sub", 0}},
        {[] { return DosChangeDir(".."); }, {"DosChangeDir", "..", 0}},
        {[] { return DosChangeDir("Full\\nothing"); }, {"DosChangeDir", "Full\\nothing", DOSERR_PATH_NOT_FOUND}},
        {[] { return DosChangeDir("q:\\"); }, {"DosChangeDir", "q:\\", DOSERR_INVALID_DRIVE}},
        {[] { return DosChangeDir(""); }, {"DosChangeDir", "", DOSERR_PATH_NOT_FOUND}},
        {[] { return DosSelectDrive(DRIVE_E); }, {"DosSelectDrive", "4", 5}},
    };
    std::vector<CallRow> expected;
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].action(), steps[i].call.result) << "step " << i << ": " << steps[i].call.call << " " << steps[i].call.detail;
        expected.push_back(steps[i].call);
    }
    ExpectCalls("DOS services", expected);

    EXPECT_TRUE(drives.Exists("d/Home/Ann/New"));
    EXPECT_FALSE(drives.Exists("d/Home/Ann/Empty"));
    EXPECT_EQ(drives.Read("d/Home/Ann/New/moved.txt"), "a");
    EXPECT_FALSE(drives.Exists("d/Home/Ann/Full/a.txt"));
    EXPECT_FALSE(drives.Exists("d/Home/Ann/Notes.txt"));  // renamed in case, then deleted
    EXPECT_FALSE(drives.Exists("d/Home/Ann/NOTES.TXT"));
    EXPECT_TRUE(drives.Exists("e/Work"));
    EXPECT_EQ(dos::DriveCurrentDir(DRIVE_D), "\\Home\\Ann");
    EXPECT_EQ(DosGetDrive(), DRIVE_E);
}

TEST_F(DosDrives, RenameNeverReplacesAFile) {
    drives.Write("d/Home/Ann/other.txt", "other");
    EXPECT_NE(DosRenameFile("other.txt", "Notes.txt"), 0);
    EXPECT_NE(DosRenameFile("other.txt", "..\\Ann\\NOTES.TXT"), 0);
    EXPECT_NE(DosRenameFile("Sub", "notes.txt"), 0);
    EXPECT_EQ(drives.Read("d/Home/Ann/Notes.txt"), "notes");
    EXPECT_EQ(drives.Read("d/Home/Ann/other.txt"), "other");

    // Only a change of case renames the entry onto its own name.
    EXPECT_EQ(DosRenameFile("OTHER.TXT", "Other.Txt"), 0);
    EXPECT_EQ(drives.Read("d/Home/Ann/Other.Txt"), "other");
    EXPECT_FALSE(drives.Exists("d/Home/Ann/other.txt"));
}

TEST_F(DosDrives, SearchLooksHereFirstThenAlongPath) {
    setenv("PATH", (root + "/d/Bin:" + root + "/nowhere:" + root + "/e/Tools").c_str(), 1);
    struct Case {
        const char* name;
        INT result;
        const char* found;
    };
    static const Case cases[] = {
        {"Notes.txt", 0, "D:\\Home\\Ann\\Notes.txt"},  // the current directory before PATH
        {"tool.exe", 0, "D:\\Bin\\tool"},              // a host program stands for NAME.exe
        {"TOOL.EXE", 0, "D:\\Bin\\tool"},              // ... and comes first along PATH
        {"script.exe", DOSERR_FILE_NOT_FOUND, ""},     // not executable: no program
        {"only.bat", 0, "E:\\Tools\\only.bat"},
        {"sub\\only.bat", 0, "E:\\Tools\\only.bat"},   // the file part along PATH
        {"e:\\tools\\tool.exe", 0, "E:\\Tools\\tool.exe"},
        {"sub", 0, "D:\\Home\\Ann\\Sub"},              // any entry counts
        {"*.bat", DOSERR_FILE_NOT_FOUND, ""},
        {"only.ba?", DOSERR_FILE_NOT_FOUND, ""},
        {"missing.com", DOSERR_FILE_NOT_FOUND, ""},
    };
    std::vector<CallRow> expected;
    for (const Case& c : cases) {
        char found[128] = "";
        EXPECT_EQ(DosSearchFile(c.name, found, sizeof found), c.result) << c.name;
        if (c.result == 0) {
            EXPECT_STREQ(found, c.found) << c.name;
        }
        expected.push_back({"DosSearchFile", c.name, c.result});
    }
    ExpectCalls("search", expected);
}

// A search along PATH looks names up directly (as typed, in capitals, in small letters)
// before it reads any folder, and reads the folders only when that finds nothing; once they
// are indexed while idle, the first folder in PATH order that holds the name in any case
// wins again, and a folder changed since its index is read anew.
TEST_F(DosDrives, SearchFindsEverySpellingBeforeAndAfterIndexing) {
    harness::SavedVariable savedCache{"XDG_CACHE_HOME"};
    setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
    setenv("PATH", (root + "/d/P1:" + root + "/d/P2:" + root + "/d/P3").c_str(), 1);
    drives.Write("d/P1/RUNUP.EXE", "MZ");
    drives.Write("d/P1/Twin.exe", "MZ");
    drives.Write("d/P2/run.exe", "MZ");
    drives.Write("d/P2/TOOLX", "#!", true);
    drives.Write("d/P3/Mixed.Exe", "MZ");
    drives.Write("d/P3/twin.exe", "MZ");
    // Folders changed long ago: their indexes are kept.
    auto settle = [&](const char* folder, time_t secondsAgo) {
        const std::string path = root + "/" + folder;
        const struct timespec times[2] = {{time(nullptr) - secondsAgo, 0}, {time(nullptr) - secondsAgo, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << folder;
    };
    for (const char* folder : {"d/P1", "d/P2", "d/P3"}) settle(folder, 60);
    auto search = [](const char* name) {
        char found[128] = "";
        return DosSearchFile(name, found, sizeof found) == 0 ? std::string(found) : std::string("-");
    };
    struct Case {
        const char* name;
        const char* found;  // "-": none
    };
    const Case everyTime[] = {
        {"run.exe", "D:\\P2\\run.exe"},       // as typed
        {"runup.exe", "D:\\P1\\RUNUP.EXE"},   // in capitals
        {"ToolX.exe", "D:\\P2\\TOOLX"},       // a host program, in capitals
        {"mixed.exe", "D:\\P3\\Mixed.Exe"},   // another mix of case: the folders are read
        {"absent.exe", "-"},
    };
    for (const Case& c : everyTime) EXPECT_EQ(search(c.name), c.found) << "before indexing: " << c.name;

    while (dos::IndexWhenIdle()) {
    }
    for (const Case& c : everyTime) EXPECT_EQ(search(c.name), c.found) << "indexed: " << c.name;
    EXPECT_EQ(search("twin.exe"), "D:\\P1\\Twin.exe") << "indexed: the first folder in PATH order";

    drives.Write("d/P1/Later.Exe", "MZ");
    settle("d/P1", 30);
    EXPECT_EQ(search("later.exe"), "D:\\P1\\Later.Exe") << "a folder changed after its index";
    EXPECT_EQ(search("twin.exe"), "D:\\P1\\Twin.exe") << "a folder changed after its index";
    EXPECT_EQ(search("absent.exe"), "-") << "a folder changed after its index";
}

// What DosFindNames handed over, as "name" with "\\" behind a directory and "*" behind a
// host program.
std::vector<std::string> found;
BOOL CALLBACK Collect(LPCSTR name, UINT flags) {
    found.push_back(std::string(name) + ((flags & DOSNAME_DIRECTORY) ? "\\" : "") +
                    ((flags & DOSNAME_EXECUTABLE) ? "*" : ""));
    return TRUE;
}
BOOL CALLBACK TakeOne(LPCSTR name, UINT) {
    found.push_back(name);
    return FALSE;
}

TEST_F(DosDrives, NamesByTheirBeginningInOrderWithCaseIgnored) {
    ASSERT_EQ(symlink("../Home", (root + "/d/Bin/lib").c_str()), 0);
    struct Case {
        const char* directory;
        const char* prefix;
        INT result;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"", "", 4, {"Empty\\", "Full\\", "Notes.txt", "Sub\\"}},  // the current directory
        {"", "NO", 1, {"Notes.txt"}},
        {"d:\\home", "an", 1, {"ANN\\"}},  // "Ann" and "ANN" once, in the first spelling
        {"D:\\Bin", "", 4, {"lib\\", "Notes.txt", "script", "tool*"}},  // a link to a directory too
        {"e:\\", "", 2, {"Tools\\", "Work\\"}},
        {"e:", "", 0, {}},  // the drive's current directory, E:\\Work
        {"D:\\Bin", "x", 0, {}},
        {"D:\\Home\\Ann\\Notes.txt", "", -1, {}},
        {"D:\\Nowhere", "", -1, {}},
        {"Q:", "", -1, {}},
        {"D:\\*", "", -1, {}},
    };
    for (const Case& c : cases) {
        found.clear();
        EXPECT_EQ(DosFindNames(c.directory, c.prefix, DOSNAME_EXECUTABLE, Collect), c.result) << c.directory << " " << c.prefix;
        EXPECT_EQ(found, c.names) << c.directory << " " << c.prefix;
    }
    // Not asked for, the execute bit is not looked at.
    found.clear();
    EXPECT_EQ(DosFindNames("D:\\Bin", "", 0, Collect), 4);
    EXPECT_EQ(found, (std::vector<std::string>{"lib\\", "Notes.txt", "script", "tool"}));
    found.clear();
    EXPECT_EQ(DosFindNames("", "", 0, TakeOne), 1);
    EXPECT_EQ(found, std::vector<std::string>{"Empty"});

    // A listing kept from before still sees a name added since.
    const std::string bin = root + "/d/Bin";
    const timespec old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, bin.c_str(), old, 0), 0);
    EXPECT_EQ(DosFindNames("D:\\Bin", "t", 0, nullptr), 1);
    drives.Write("d/Bin/tally", "");
    found.clear();
    EXPECT_EQ(DosFindNames("D:\\Bin", "t", DOSNAME_EXECUTABLE, Collect), 2);
    EXPECT_EQ(found, (std::vector<std::string>{"tally", "tool*"}));
}

TEST_F(DosDrives, WildcardsMatchAsDosDoes) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    static const Case cases[] = {
        {"*.*", "file.txt", true},
        {"*.*", "noextension", true},
        {"*.*", ".profile", true},
        {"*", "noextension", true},
        {"*", "file.txt", false},  // "*" alone: names without an extension
        {"*.txt", "Notes.TXT", true},
        {"*.gz", "archive.tar.gz", true},  // the extension is after the last dot
        {"*.tar", "archive.tar.gz", false},
        {"archive.tar.*", "archive.tar.gz", true},
        {"long*.txt", "LongFileName.txt", true},
        {"*c.tem", "xyz.tem", true},  // what follows "*" in its part is not looked at
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"ab?", "ab", true},  // "?" at the end of a part may match nothing
        {"ab??.t?t", "ab.txt", true},
        {"read?e.*", "README.md", true},
        {"foo.", "foo", true},
        {"foo.", "foo.txt", false},
        {"foo", "foobar", false},
        // Host names are UTF-8: "?" is one character, and the code page's letters fold.
        {"caf?.txt", "caf\xC3\xA9.txt", true},
        {"caf??.txt", "caf\xC3\xA9.txt", true},
        {"CAF\xC3\x89.*", "caf\xC3\xA9.txt", true},
        {"*.txt", "\xCE\xB1\xCE\xB2\xCE\xB3.txt", true},
        // A name the code page cannot hold also answers to its alias.
        {"~E922*.txt", "\xCE\xB1\xCE\xB2\xCE\xB3.txt", true},
        {"~E922*.txt", "plain.txt", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dos::MatchWildcard(c.pattern, c.name), c.matches) << c.pattern << " ~ " << c.name;
    }
}

TEST_F(DosDrives, HostPathsShowThroughTheClosestDrive) {
    ASSERT_TRUE(dos::MapDrive(5, root + "/d/Home/"));
    struct Case {
        std::string host;
        const char* dos;
    };
    const Case cases[] = {
        {root + "/d/Home/Ann", "F:\\Ann"},
        {root + "/d/Home", "F:\\"},
        {root + "/d/Bin", "D:\\Bin"},
        {root + "/d/Home/../Bin/./x", "D:\\Bin\\x"},
        {"/usr/bin", "C:\\usr\\bin"},
        {"relative/path", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(dos::HostToDos(c.host), c.dos) << c.host;
    EXPECT_EQ(dos::DriveRoot(5), root + "/d/Home");

    ASSERT_TRUE(dos::MapDrive(DRIVE_C, ""));
    EXPECT_EQ(dos::HostToDos("/usr/bin"), "");
}

TEST_F(DosDrives, StartUpMapFollowsVintoDrivesAndTheWorkingDirectory) {
    setenv("VINTO_DRIVES", ("D=" + root + "/d;e=" + root + "/e/;bad;Q").c_str(), 1);
    const fs::path working = fs::current_path();
    fs::current_path(root + "/e/Work");
    dos::ResetDrives();
    fs::current_path(working);

    EXPECT_FALSE(dos::IsDriveMapped(DRIVE_C));
    EXPECT_EQ(dos::DriveRoot(DRIVE_D), root + "/d");
    EXPECT_EQ(dos::DriveRoot(DRIVE_E), root + "/e");
    EXPECT_EQ(DosGetDrive(), DRIVE_E);
    EXPECT_EQ(CurrentDir(), "E:\\Work");
    EXPECT_EQ(dos::DriveCurrentDir(DRIVE_D), "\\");

    unsetenv("VINTO_DRIVES");
    dos::ResetDrives();
    EXPECT_EQ(dos::DriveRoot(DRIVE_C), "/");
    EXPECT_FALSE(dos::IsDriveMapped(DRIVE_D));
    EXPECT_EQ(DosGetDrive(), DRIVE_C);
}

TEST_F(DosDrives, EnvironmentShowsPathInDosForm) {
    ASSERT_TRUE(dos::MapDrive(DRIVE_C, ""));
    setenv("PATH", (root + "/d/Bin:/usr/bin::relative:" + root + "/e/Tools/").c_str(), 1);
    setenv("VINTO_TEST_VALUE", "a=b c", 1);
    setenv("VINTO_TEST_TEXT", "\xCE\xB1\xCE\xB2\xCE\xB3 Caf\xC3\xA9 \xCE\xB1\xCE\xB2\xCE\xB3", 1);

    std::vector<std::string> entries;
    const char* block = GetDOSEnvironment();
    for (const char* entry = block; *entry; entry += std::strlen(entry) + 1) entries.push_back(entry);
    EXPECT_NE(std::find(entries.begin(), entries.end(), "PATH=D:\\Bin;E:\\Tools"), entries.end());
    EXPECT_NE(std::find(entries.begin(), entries.end(), "VINTO_TEST_VALUE=a=b c"), entries.end());
    // In the program's code page, with an alias for the word it cannot hold.
    EXPECT_NE(std::find(entries.begin(), entries.end(), "VINTO_TEST_TEXT=~8287BA53 Caf\xE9 ~8287BA53"), entries.end());
    unsetenv("VINTO_TEST_VALUE");
    unsetenv("VINTO_TEST_TEXT");
    // Rebuilt on each call.
    entries.clear();
    for (const char* entry = GetDOSEnvironment(); *entry; entry += std::strlen(entry) + 1) entries.push_back(entry);
    for (const std::string& entry : entries) EXPECT_NE(entry.rfind("VINTO_TEST_VALUE=", 0), 0u) << entry;
}

TEST_F(DosDrives, WindowsDirectoryIsMadeAndSpeltWithoutTrailingBackslash) {
    EXPECT_FALSE(drives.Exists("d/Config/vinto"));
    char buffer[128] = "";
    EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), 15u);
    EXPECT_STREQ(buffer, "D:\\Config\\vinto");
    EXPECT_TRUE(fs::is_directory(fs::path(root) / "d/Config/vinto"));

    char small[5] = "";
    EXPECT_EQ(GetWindowsDirectory(small, sizeof small), 15u);
    EXPECT_STREQ(small, "D:\\C");

    // A drive of its own: then it is that drive's root.
    ASSERT_TRUE(dos::MapDrive(22, root + "/d/Config/vinto"));
    EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), 3u);
    EXPECT_STREQ(buffer, "W:\\");
}

TEST_F(DosDrives, DateAndTimeComeFromTheClock) {
    headless::SetWallClock(2027, 2, 28, 23, 59, 58);
    DOSDATE date = {};
    DOSTIME time = {};
    DosGetDate(&date);
    DosGetTime(&time);
    EXPECT_EQ(date.year, 2027);
    EXPECT_EQ(date.month, 2);
    EXPECT_EQ(date.day, 28);
    EXPECT_EQ(time.hour, 23);
    EXPECT_EQ(time.minute, 59);
    EXPECT_EQ(time.second, 58);
}

}  // namespace
