// The directory lists of dialogs: what DlgDirList shows and where it goes, and how
// DlgDirSelect hands a selected entry back, walked on a temporary drive.
#include "platform/win16.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core.h"
#include "platform/headless/headless.h"
#include "platform/kernel/dos_layer.h"
#include "platform/user/resource.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

// Drive numbers in the form MapDrive, SelectDrive and DosGetDrive take them.
constexpr int DRIVE_D = 3;
constexpr int DRIVE_E = 4;
// Control ids of the path static, the directory list and the drive list in pickerItems.
constexpr INT ID_PATH = 130;
constexpr INT ID_DIRS = 131;
constexpr INT ID_DRIVES = 132;
// Directories only: WhatEachKindOfListHolds shows that DDL_DIRECTORY without DDL_EXCLUSIVE adds
// notes.txt.
constexpr UINT LIST_DIRECTORIES = DDL_EXCLUSIVE | DDL_DIRECTORY;

// Both lists are sorted, which sets the entry order every test compares against.
const platform::DialogItemTemplate pickerItems[] = {
    {"STATIC", "", ID_PATH, 4, 16, 122, 10, WS_VISIBLE | WS_BORDER},
    {"LISTBOX", "", ID_DIRS, 4, 30, 79, 75, WS_VISIBLE | LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER},
    {"LISTBOX", "", ID_DRIVES, 90, 70, 35, 31, WS_VISIBLE | LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER},
};
const platform::DialogTemplate picker = {"Picker", "Picker", WS_POPUP | WS_CAPTION, 10, 10, 129, 105, pickerItems, 3};
const platform::DialogTemplate* const pickerDialogs[] = {&picker};
// Registered in SetUp so that CreateDialog finds Picker by name.
const platform::ResourceTable pickerResources = {pickerDialogs, 1, nullptr, 0};

// The dialog only holds the controls, which the tests drive directly, so its procedure handles
// nothing.
BOOL CALLBACK PickerProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Drive D: is a temporary directory, current directory \Home\Ann; drive E: another one,
// current directory \Work. A dialog holds the path static and the two lists.
class DirectoryLists : public ::testing::Test {
protected:
    harness::TempDir drives;  // d/ is drive D:, e/ drive E:
    const std::string& root = drives.path();
    HWND dialog = 0;
    // DlgDirList and DlgDirSelect rewrite this buffer in place.
    char spec[128] = "";

    void SetUp() override {
        headless::Install();
        platform::ResetCore();
        platform::RegisterResources(&pickerResources);
        drives.MakeDir("d/Home/Ann/Sub");
        drives.MakeDir("d/Home/Ann/Long Directory Name");
        // A name with a leading dot, listed only when DDL_HIDDEN is given.
        drives.MakeDir("d/Home/Ann/.cache");
        drives.Write("d/Home/Ann/notes.txt", "x");
        drives.Write("d/Home/Ann/Sub/inner.txt", "x");
        drives.MakeDir("e/Work/Deep");

        dos::ResetDrives();
        ASSERT_TRUE(dos::MapDrive(DRIVE_D, root + "/d"));
        ASSERT_TRUE(dos::MapDrive(DRIVE_E, root + "/e"));
        // E:'s current directory is set first and D: is selected last, so each drive keeps its own
        // directory and D: is current, as DriveListChangesTheDrive relies on.
        ASSERT_EQ(dos::ChangeDir("E:\\Work"), 0);
        ASSERT_EQ(dos::ChangeDir("D:\\Home\\Ann"), 0);
        ASSERT_TRUE(dos::SelectDrive(DRIVE_D));

        dialog = CreateDialog(1, "Picker", 0, PickerProc);
        ASSERT_NE(dialog, 0);
        // Clearing the logs here leaves only each test's own calls and beeps in them.
        headless::ClearLogs();
    }

    void TearDown() override {
        if (dialog) DestroyWindow(dialog);
        platform::ResetCore();
        dos::ResetDrives();
    }

    std::vector<std::string> Entries(INT list) {
        std::vector<std::string> entries;
        const LRESULT count = SendDlgItemMessage(dialog, list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            char text[300] = "";
            // The list writes through a far pointer, so the local buffer's address goes through
            // MakeFarPointer.
            SendDlgItemMessage(dialog, list, LB_GETTEXT, static_cast<WPARAM>(i), MakeFarPointer(text));
            entries.push_back(text);
        }
        return entries;
    }

    std::string Shown() {
        char text[128] = "";
        GetDlgItemText(dialog, ID_PATH, text, sizeof text);
        return text;
    }

    // Selects an entry by its text, as a click on it does.
    void Choose(INT list, const char* entry) {
        const std::vector<std::string> entries = Entries(list);
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i] == entry) {
                // Only the selection is set; DlgDirSelect reads it back.
                SendDlgItemMessage(dialog, list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
                return;
            }
        }
        // A missing entry fails the test but lets it go on.
        ADD_FAILURE() << "no entry " << entry;
    }

    static std::string Place() {
        char text[128] = "";
        // The DOS current directory, which must move along with the path shown in the static.
        DosGetCurrentDir(text, sizeof text);
        return text;
    }
};

using Strings = std::vector<std::string>;

TEST_F(DirectoryLists, WalkingTheDirectoryList) {
    // Each step: select an entry (or none) and list again, as a click in the picker does.
    struct Step {
        const char* choose;    // entry to select, or nullptr to list the spec as it stands
        const char* selected;  // what DlgDirSelect hands back
        const char* shown;
        Strings entries;
    };
    const Step steps[] = {
        {nullptr, "d:\\home\\ann", "D:\\Home\\Ann", {"[..]", "[Long Directory Name]", "[Sub]"}},
        {"[Sub]", "Sub\\", "D:\\Home\\Ann\\Sub", {"[..]"}},
        {"[..]", "..\\", "D:\\Home\\Ann", {"[..]", "[Long Directory Name]", "[Sub]"}},
        {"[Long Directory Name]", "Long Directory Name\\", "D:\\Home\\Ann\\Long Directory Name", {"[..]"}},
        {"[..]", "..\\", "D:\\Home\\Ann", {"[..]", "[Long Directory Name]", "[Sub]"}},
        {"[..]", "..\\", "D:\\Home", {"[..]", "[Ann]"}},
        {"[..]", "..\\", "D:\\", {"[Home]"}},  // no parent at the root
    };
    // Lower case on purpose: the path shown afterwards takes its case from the directories on
    // disk.
    lstrcpy(spec, "d:\\home\\ann");
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        if (step.choose) {
            Choose(ID_DIRS, step.choose);
            EXPECT_TRUE(DlgDirSelect(dialog, spec, ID_DIRS)) << "step " << i;
        }
        EXPECT_STREQ(spec, step.selected) << "step " << i;
        // After each listing only the pattern is left in spec; DlgDirSelect then puts in "Sub\\"
        // or "..\\" for the next step.
        EXPECT_NE(DlgDirList(dialog, spec, ID_DIRS, ID_PATH, LIST_DIRECTORIES), 0) << "step " << i;
        EXPECT_STREQ(spec, "*.*") << "step " << i;
        EXPECT_EQ(Shown(), step.shown) << "step " << i;
        EXPECT_EQ(Place(), step.shown) << "step " << i;
        EXPECT_EQ(Entries(ID_DIRS), step.entries) << "step " << i;
    }
    // The lists move on the user's behalf: they leave the DOS call log alone.
    EXPECT_TRUE(headless::CallsNamed("DosChangeDir").empty());
}

TEST_F(DirectoryLists, WhatEachKindOfListHolds) {
    struct Case {
        const char* spec;
        UINT types;
        const char* rest;  // spec afterwards
        Strings entries;
    };
    // The pattern also filters directories: *.txt keeps [..] but drops [Sub]. The last row moves
    // into Sub and leaves *.*, so inner.txt is what is listed when Choose runs below.
    const Case cases[] = {
        {"", LIST_DIRECTORIES, "*.*", {"[..]", "[Long Directory Name]", "[Sub]"}},
        {"*.*", LIST_DIRECTORIES | DDL_HIDDEN, "*.*", {"[..]", "[.cache]", "[Long Directory Name]", "[Sub]"}},
        {"*.txt", DDL_DIRECTORY, "*.txt", {"[..]", "notes.txt"}},
        {"notes.txt", 0, "notes.txt", {"notes.txt"}},
        {"*.*", DDL_EXCLUSIVE | DDL_HIDDEN, "*.*", {}},  // hidden files only: there are none
        {"sub\\*.*", 0, "*.*", {"inner.txt"}},  // goes into Sub first
    };
    for (const Case& c : cases) {
        lstrcpy(spec, c.spec);
        EXPECT_NE(DlgDirList(dialog, spec, ID_DIRS, 0, c.types), 0) << c.spec;
        EXPECT_STREQ(spec, c.rest) << c.spec;
        EXPECT_EQ(Entries(ID_DIRS), c.entries) << c.spec;
    }
    Choose(ID_DIRS, "inner.txt");
    // A file entry returns FALSE, yet its name is still written to spec.
    EXPECT_FALSE(DlgDirSelect(dialog, spec, ID_DIRS));
    EXPECT_STREQ(spec, "inner.txt");
}

TEST_F(DirectoryLists, DriveListChangesTheDrive) {
    lstrcpy(spec, "d:");
    EXPECT_NE(DlgDirList(dialog, spec, ID_DRIVES, 0, DDL_DRIVES), 0);
    // C: is listed too, although this test maps only D: and E:.
    const Strings drives = {"[-c-]", "[-d-]", "[-e-]"};
    EXPECT_EQ(Entries(ID_DRIVES), drives);  // drives only, no files beside them

    Choose(ID_DRIVES, "[-e-]");
    EXPECT_TRUE(DlgDirSelect(dialog, spec, ID_DRIVES));
    EXPECT_STREQ(spec, "e:");
    // Listing the chosen drive makes E: the current drive.
    EXPECT_NE(DlgDirList(dialog, spec, ID_DRIVES, 0, DDL_DRIVES), 0);
    EXPECT_EQ(DosGetDrive(), DRIVE_E);

    char dirSpec[128] = "*.*";
    EXPECT_NE(DlgDirList(dialog, dirSpec, ID_DIRS, ID_PATH, LIST_DIRECTORIES), 0);
    EXPECT_EQ(Shown(), "E:\\Work");  // E:'s own current directory
    const Strings work = {"[..]", "[Deep]"};
    EXPECT_EQ(Entries(ID_DIRS), work);
    // Changing drives leaves D:'s own current directory as it was.
    EXPECT_EQ(dos::DriveCurrentDir(DRIVE_D), "\\Home\\Ann");
}

TEST_F(DirectoryLists, NoSelectionLeavesTheBufferAlone) {
    lstrcpy(spec, "*.*");
    DlgDirList(dialog, spec, ID_DIRS, ID_PATH, LIST_DIRECTORIES);
    lstrcpy(spec, "untouched");
    // With nothing selected, FALSE is returned and the buffer is not written.
    EXPECT_FALSE(DlgDirSelect(dialog, spec, ID_DIRS));
    EXPECT_STREQ(spec, "untouched");
}

TEST_F(DirectoryLists, BadPlacesChangeNothing) {
    // A missing directory, a missing relative folder, an unmapped drive and a file used as a
    // directory; each must fail and leave spec and the current directory as they were.
    const char* const bad[] = {"d:\\nowhere\\*.*", "nowhere\\", "q:", "q:\\*.*", "notes.txt\\*.*"};
    for (const char* place : bad) {
        lstrcpy(spec, place);
        EXPECT_EQ(DlgDirList(dialog, spec, ID_DIRS, ID_PATH, LIST_DIRECTORIES), 0) << place;
        EXPECT_STREQ(spec, place) << place;
        EXPECT_EQ(Place(), "D:\\Home\\Ann") << place;
    }
    lstrcpy(spec, "*.*");
    EXPECT_EQ(DlgDirList(dialog, spec, 999, 0, LIST_DIRECTORIES), 0);  // no such list
}

TEST_F(DirectoryLists, UnreadableDirectoryGivesAnEmptyListAndABeep) {
    lstrcpy(spec, "sub");
    // A name with no pattern moves into Sub.
    ASSERT_NE(DlgDirList(dialog, spec, ID_DIRS, ID_PATH, LIST_DIRECTORIES), 0);
    fs::remove_all(fs::path(root) / "d/Home/Ann/Sub");  // gone from under the list

    lstrcpy(spec, "*.*");
    // Listing a directory that no longer exists fails, empties the list and beeps once, yet the
    // static still shows Sub.
    EXPECT_EQ(DlgDirList(dialog, spec, ID_DIRS, ID_PATH, LIST_DIRECTORIES), 0);
    EXPECT_TRUE(Entries(ID_DIRS).empty());
    EXPECT_EQ(Shown(), "D:\\Home\\Ann\\Sub");
    EXPECT_EQ(headless::Beeps().size(), 1u);

    lstrcpy(spec, "..\\");
    EXPECT_NE(DlgDirList(dialog, spec, ID_DIRS, ID_PATH, LIST_DIRECTORIES), 0);  // the way out still works
    EXPECT_EQ(Shown(), "D:\\Home\\Ann");
}

// The directory tells most entries' types; links are looked through. Names equal but for case
// keep their order by bytes.
TEST_F(DirectoryLists, LinksAndNamesInMixedCase) {
    // gamma and Gamma differ only in case; the expected order puts Gamma first because G sorts
    // before g by byte.
    for (const char* name : {"Mix/gamma", "Mix/beta", "Mix/Gamma", "Mix/ALPHA"}) drives.MakeDir(std::string("d/") + name);
    drives.Write("d/Mix/file", "x");
    const std::string mix = root + "/d/Mix/";
    ASSERT_EQ(symlink("beta", (mix + "toBeta").c_str()), 0);
    ASSERT_EQ(symlink("file", (mix + "toFile").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", (mix + "broken").c_str()), 0);
    lstrcpy(spec, "\\mix");
    // The link to a directory is listed as a directory and the broken link is not; with files
    // allowed, broken and toFile appear among the files.
    EXPECT_NE(DlgDirList(dialog, spec, ID_DIRS, 0, LIST_DIRECTORIES), 0);
    EXPECT_EQ(Entries(ID_DIRS), (Strings{"[..]", "[ALPHA]", "[beta]", "[Gamma]", "[gamma]", "[toBeta]"}));
    lstrcpy(spec, "*.*");
    EXPECT_NE(DlgDirList(dialog, spec, ID_DIRS, 0, DDL_DIRECTORY), 0);
    EXPECT_EQ(Entries(ID_DIRS),
              (Strings{"[..]", "[ALPHA]", "[beta]", "[Gamma]", "[gamma]", "[toBeta]", "broken", "file", "toFile"}));
}

TEST_F(DirectoryLists, ThousandsOfEntries) {
    for (int i = 0; i < 3000; ++i) drives.MakeDir("d/Big/dir" + std::to_string(i));
    lstrcpy(spec, "\\big");
    EXPECT_NE(DlgDirList(dialog, spec, ID_DIRS, ID_PATH, LIST_DIRECTORIES), 0);
    // 3000 directories plus [..] make 3001 entries.
    EXPECT_EQ(SendDlgItemMessage(dialog, ID_DIRS, LB_GETCOUNT, 0, 0), 3001);
    EXPECT_EQ(Shown(), "D:\\Big");
}

}  // namespace
