// The Select Directory dialog through the real program: walking down, up and across drives
// with the mouse, what OK, Cancel, Esc and closing leave current, and what the lists hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/geometry.h"
#include "app/shared.h"
#include "dialogs/seldir.h"
#include "platform/core.h"
#include "platform/kernel/dos_layer.h"
#include "tests/support/app_harness.h"

using harness::ANY;
using harness::ExpectCalls;

namespace {

using Strings = std::vector<std::string>;

constexpr int DRIVE_C = 2;
constexpr int DRIVE_D = 3;
constexpr INT LIST_ROW_HEIGHT = 16;  // one entry of a list box, in pixels

// C: holds \start with two subdirectories, a hidden one and a file; D: is a second
// temporary directory whose current directory is \work. The program starts in C:\start.
class SelectDirectoryTest : public harness::AppTest {
protected:
    harness::TempDir second;

    void SetUp() override {
        AppTest::SetUp();
        drive.MakeDir("start/here/deeper");
        drive.MakeDir("start/other");
        drive.MakeDir("start/.hidden");
        drive.Write("start/notes.txt", "x");
        second.MakeDir("work/deep");
        ASSERT_TRUE(dos::MapDrive(DRIVE_D, second.path()));
        ASSERT_EQ(dos::ChangeDir("D:\\work"), 0);
        ASSERT_EQ(dos::ChangeDir("C:\\start"), 0);
        ASSERT_TRUE(dos::SelectDrive(DRIVE_C));
    }

    static HWND Picker() {
        EXPECT_EQ(dialogMode, MODE_SELDIR);
        return activeDialog;
    }

    static Strings Entries(INT list) {
        Strings entries;
        const HWND control = GetDlgItem(Picker(), list);
        const LRESULT count = SendMessage(control, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            char text[300] = "";
            SendMessage(control, LB_GETTEXT, static_cast<WPARAM>(i), MakeFarPointer(text));
            entries.push_back(text);
        }
        return entries;
    }

    static std::string Shown() {
        char text[256] = "";
        GetDlgItemText(Picker(), IDC_SELDIR_PATH, text, sizeof text);
        return text;
    }

    static std::string Place() {
        char text[256] = "";
        DosGetCurrentDir(text, sizeof text);
        return text;
    }

    // Queues a mouse click on a visible entry of a list of the picker, found when the
    // program gets there; a quick one comes so soon after the last that it is a double click.
    static void ClickEntry(INT list, std::string entry, bool quick = false) {
        headless::Then([list, entry, quick] {
            const HWND control = GetDlgItem(Picker(), list);
            const platform::Window* window = platform::Find(control);
            ASSERT_NE(window, nullptr);
            const Strings entries = Entries(list);
            INT index = -1;
            for (size_t i = 0; i < entries.size(); ++i) {
                if (entries[i] == entry) index = static_cast<INT>(i);
            }
            ASSERT_GE(index, window->list.top) << "no visible entry " << entry;
            const RECT client = platform::ClientOnScreen(*window);
            const INT row = static_cast<INT>(index - window->list.top);
            ASSERT_LT(client.top + row * LIST_ROW_HEIGHT + LIST_ROW_HEIGHT, client.bottom) << entry << " out of view";
            const POINT at = {static_cast<INT>(client.left + 6),
                              static_cast<INT>(client.top + row * LIST_ROW_HEIGHT + LIST_ROW_HEIGHT / 2)};
            platform::InputEvent press;
            press.kind = quick ? platform::InputEvent::MOUSE_DBLCLK : platform::InputEvent::MOUSE_DOWN;
            press.point = at;
            headless::Event(press);
            headless::MouseUp(at);
        });
    }

    // Opens the picker and walks C:\start -> here -> .. -> other, then to D: and into deep.
    void WalkAcrossDrives() {
        struct Step {
            INT list;           // 0: the picker as it opens
            const char* entry;  // clicked
            const char* shown;  // the static, and the current drive and directory
            Strings entries;    // the directory list afterwards
            bool quick = false;  // so soon after the last click that it counts as a double click
        };
        const std::vector<Step> steps = {
            {0, nullptr, "C:\\start", {"[..]", "[here]", "[other]"}},
            {IDC_SELDIR_DIRS, "[here]", "C:\\start\\here", {"[..]", "[deeper]"}},
            // Quick clicks: the second, a double click, still selects its entry first.
            {IDC_SELDIR_DIRS, "[..]", "C:\\start", {"[..]", "[here]", "[other]"}, true},
            {IDC_SELDIR_DIRS, "[other]", "C:\\start\\other", {"[..]"}},
            {IDC_SELDIR_DRIVES, "[-d-]", "D:\\work", {"[..]", "[deep]"}},
            {IDC_SELDIR_DIRS, "[deep]", "D:\\work\\deep", {"[..]"}},
        };
        headless::Click(IDC_DIRS);
        headless::Then([] { headless::ClearLogs(); });
        for (size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].entry) ClickEntry(steps[i].list, steps[i].entry, steps[i].quick);
            headless::Then([step = steps[i], i] {
                EXPECT_EQ(Shown(), step.shown) << "step " << i;
                EXPECT_EQ(Place(), step.shown) << "step " << i;
                EXPECT_EQ(Entries(IDC_SELDIR_DIRS), step.entries) << "step " << i;
                EXPECT_EQ(Entries(IDC_SELDIR_DRIVES), (Strings{"[-c-]", "[-d-]"})) << "step " << i;
            });
        }
    }
};

TEST_F(SelectDirectoryTest, OkKeepsThePlaceReachedAndShowsItInTheCaption) {
    headless::Then([&] { EXPECT_EQ(Caption().substr(0, 9), "c:\\start "); });
    WalkAcrossDrives();
    headless::Click(IDOK);
    headless::Then([&] {
        EXPECT_EQ(dialogMode, MODE_MAIN);
        EXPECT_EQ(activeDialog, mainDialog);
        EXPECT_EQ(Place(), "D:\\work\\deep");
        EXPECT_EQ(Caption().substr(0, 40), std::string("d:\\work\\deep") + "        " + "Vinto Command Shell" + " ");
        EXPECT_STREQ(driveSpec, "d:");
        EXPECT_EQ(GetFocus(), GetDlgItem(mainDialog, IDC_COMMAND));
        EXPECT_EQ(dos::DriveCurrentDir(DRIVE_C), "\\start\\other");
    });
    RunProgram();
    // The walk itself moves on the user's behalf; OK has nothing to put back.
    ExpectCalls("ok", {}, {"DosSelectDrive", "DosChangeDir"});
}

// Every way of leaving other than OK: the starting drive and its starting directory are
// current again, while the other drive keeps the place the walk left it in.
struct Leaving {
    const char* name;
    WORD key;  // 0: a click on Cancel
    uint8_t modifiers;
};

void PrintTo(const Leaving& leaving, std::ostream* out) { *out << leaving.name; }

class LeavingTest : public SelectDirectoryTest, public ::testing::WithParamInterface<Leaving> {};

TEST_P(LeavingTest, GoesBackToWhereThePickerStarted) {
    WalkAcrossDrives();
    if (GetParam().key)
        headless::Key(GetParam().key, GetParam().modifiers);
    else
        headless::Click(IDCANCEL);
    headless::Then([&] {
        EXPECT_EQ(dialogMode, MODE_MAIN);
        EXPECT_EQ(Place(), "C:\\start");
        EXPECT_EQ(dos::DriveCurrentDir(DRIVE_D), "\\work\\deep");
        EXPECT_EQ(Caption().substr(0, 9), "c:\\start ");
        EXPECT_EQ(GetFocus(), GetDlgItem(mainDialog, IDC_COMMAND));
    });
    RunProgram();
    ExpectCalls(GetParam().name, {{"DosSelectDrive", "2", ANY}, {"DosChangeDir", "C:\\start", 0}},
                {"DosSelectDrive", "DosChangeDir"});
}

INSTANTIATE_TEST_SUITE_P(Endings, LeavingTest,
                         ::testing::Values(Leaving{"Cancel", 0, platform::MOD_NONE},
                                           Leaving{"Esc", VK_ESCAPE, platform::MOD_NONE},
                                           Leaving{"AltF4", VK_F4, platform::MOD_ALT}),
                         [](const ::testing::TestParamInfo<Leaving>& info) { return info.param.name; });

TEST_F(SelectDirectoryTest, CancelWithinTheStartingDriveOnlyChangesTheDirectoryBack) {
    headless::Click(IDC_DIRS);
    ClickEntry(IDC_SELDIR_DIRS, "[here]");
    ClickEntry(IDC_SELDIR_DIRS, "[deeper]");
    headless::Then([] {
        EXPECT_EQ(Place(), "C:\\start\\here\\deeper");
        headless::ClearLogs();
    });
    headless::Key(VK_ESCAPE);
    headless::Then([] { EXPECT_EQ(Place(), "C:\\start"); });
    // OK straight away changes nothing.
    headless::Click(IDC_DIRS);
    headless::Key(VK_RETURN);
    headless::Then([&] {
        EXPECT_EQ(Place(), "C:\\start");
        EXPECT_EQ(Caption().substr(0, 9), "c:\\start ");
    });
    RunProgram();
    ExpectCalls("esc, then ok", {{"DosChangeDir", "C:\\start", 0}}, {"DosSelectDrive", "DosChangeDir"});
}

// The picker starts from, and Cancel returns to, the very directory the user is in: not a
// neighbour whose name differs only in case from the lower-case caption, and not the last
// directory short enough for the caption when the path is long.
TEST_F(SelectDirectoryTest, StartsFromAndGoesBackToTheExactDirectory) {
    drive.MakeDir("Proj/src");
    drive.MakeDir("proj");
    std::string deep = "C:\\start";
    std::string host = "start";
    for (int i = 0; i < 7; ++i) {
        deep += "\\directory-with-a-long-name-" + std::to_string(i);
        host += "/directory-with-a-long-name-" + std::to_string(i);
    }
    drive.MakeDir(host);
    ASSERT_GT(deep.size(), 200u);
    struct Case {
        std::string start;
        WORD leave;  // Esc, or Enter for OK
    };
    const Case cases[] = {{"C:\\Proj", VK_ESCAPE}, {"C:\\Proj", VK_RETURN}, {deep, VK_ESCAPE}, {deep, VK_RETURN}};
    for (const Case& c : cases) {
        headless::Then([&] {
            ASSERT_EQ(dos::ChangeDir(c.start), 0);
            SendMessage(mainDialog, WM_PAINT, 0, 0);  // the caption takes the new place
        });
        headless::Click(IDC_DIRS);
        headless::Then([&] {
            EXPECT_EQ(Place(), c.start) << "opened";
            EXPECT_EQ(Shown(), c.start) << "opened";
        });
        headless::Key(c.leave);
        headless::Then([&] { EXPECT_EQ(Place(), c.start) << (c.leave == VK_ESCAPE ? "Esc" : "OK"); });
    }
    RunProgram();
}

TEST_F(SelectDirectoryTest, ListsHoldSubdirectoriesOnlyWithoutHiddenOnes) {
    drive.MakeDir("mixed/Visible");
    drive.MakeDir("mixed/.config");
    drive.Write("mixed/readme.txt", "x");
    drive.Write("mixed/.profile", "x");
    for (int i = 0; i < 2500; ++i) drive.MakeDir("mixed/big/d" + std::to_string(10000 + i));
    ASSERT_EQ(dos::ChangeDir("D:\\"), 0);
    ASSERT_EQ(dos::ChangeDir("C:\\mixed"), 0);

    headless::Click(IDC_DIRS);
    headless::Then([] {
        EXPECT_EQ(Shown(), "C:\\mixed");
        EXPECT_EQ(Entries(IDC_SELDIR_DIRS), (Strings{"[..]", "[big]", "[Visible]"}));
    });
    ClickEntry(IDC_SELDIR_DIRS, "[big]");
    headless::Then([] {
        const Strings entries = Entries(IDC_SELDIR_DIRS);
        ASSERT_EQ(entries.size(), 2501u);
        EXPECT_EQ(entries[0], "[..]");
        EXPECT_EQ(entries[1], "[d10000]");
        EXPECT_EQ(entries[2500], "[d12499]");
    });
    // A root has no parent entry.
    ClickEntry(IDC_SELDIR_DRIVES, "[-d-]");
    headless::Then([] {
        EXPECT_EQ(Shown(), "D:\\");
        EXPECT_EQ(Entries(IDC_SELDIR_DIRS), (Strings{"[work]"}));
        EXPECT_TRUE(headless::Beeps().empty());
    });
    headless::Click(IDCANCEL);
    RunProgram();
}

TEST_F(SelectDirectoryTest, ADirectoryThatCannotBeReadShowsAnEmptyListAndBeeps) {
    // C:'s current directory disappears while the walk is on D:; going back to C: lists it.
    headless::Click(IDC_DIRS);
    ClickEntry(IDC_SELDIR_DIRS, "[here]");
    ClickEntry(IDC_SELDIR_DRIVES, "[-d-]");
    headless::Then([&] { std::filesystem::remove_all(drive.path() + "/start/here"); });
    ClickEntry(IDC_SELDIR_DRIVES, "[-c-]");
    headless::Then([] {
        EXPECT_EQ(Shown(), "C:\\start\\here");
        EXPECT_TRUE(Entries(IDC_SELDIR_DIRS).empty());
        EXPECT_EQ(headless::Beeps().size(), 1u);
    });
    headless::Click(IDCANCEL);
    headless::Then([] {
        EXPECT_EQ(dialogMode, MODE_MAIN);
        EXPECT_EQ(Place(), "C:\\start");
    });
    RunProgram();
}

TEST_F(SelectDirectoryTest, KeysDoNotMoveTheListsAndTabSkipsTheDirectoryList) {
    headless::Click(IDC_DIRS);
    ClickEntry(IDC_SELDIR_DRIVES, "[-c-]");  // the drive list has the focus, with [-c-] chosen
    headless::Then([] { EXPECT_EQ(GetFocus(), GetDlgItem(Picker(), IDC_SELDIR_DRIVES)); });
    for (WORD key : {VK_DOWN, VK_NEXT, VK_UP, VK_PRIOR}) headless::Key(key);
    headless::Then([] {
        EXPECT_EQ(Place(), "C:\\start");
        EXPECT_EQ(GetFocus(), GetDlgItem(Picker(), IDC_SELDIR_DRIVES));
    });
    // Tab from the drive list: OK, Cancel, the drive list again.
    const INT order[] = {IDOK, IDCANCEL, IDC_SELDIR_DRIVES};
    for (INT id : order) {
        headless::Key(VK_TAB);
        headless::Then([id] { EXPECT_EQ(GetFocus(), GetDlgItem(Picker(), id)) << id; });
    }
    headless::Key(VK_ESCAPE);
    RunProgram();
}

TEST_F(SelectDirectoryTest, TheTemplate) {
    headless::Click(IDC_DIRS);
    headless::Then([] {
        const HWND picker = Picker();
        char caption[64];
        GetWindowText(picker, caption, sizeof caption);
        EXPECT_STREQ(caption, "Select Directory");
        // Placed on the screen, not by its owner: 93,62 dialog units, 129 x 105 inside.
        const platform::Window* window = platform::Find(picker);
        ASSERT_NE(window, nullptr);
        const RECT client = platform::ClientOnScreen(*window);
        EXPECT_EQ(client.right - client.left, 258);
        EXPECT_EQ(client.bottom - client.top, 210);
        RECT outer;
        GetWindowRect(picker, &outer);
        EXPECT_EQ(outer.left, 186);
        EXPECT_EQ(outer.top, 124);
        EXPECT_EQ(GetFocus(), GetDlgItem(picker, IDOK));
        EXPECT_FALSE(IsWindowEnabled(mainDialog));
    });
    headless::Key(VK_ESCAPE);
    RunProgram();
}

}  // namespace
