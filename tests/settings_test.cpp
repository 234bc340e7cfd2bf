// The settings file: exact bytes written and the state read back, files from other editors,
// saves that fail part way without costing what was saved before, and the start-up
// placement that must not count as the user's change.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/geometry.h"
#include "app/main_window.h"
#include "app/shared.h"
#include "platform/core.h"
#include "platform/kernel/dos_layer.h"
#include "platform/kernel/file_faults.h"
#include "settings/settings.h"
#include "tests/support/app_harness.h"

using harness::ANY;
using harness::ExpectCalls;

namespace {

// Path below the test drive's root where LoadSettings reads and SaveSettings writes. TempFilesLeft
// scans the same config/vinto directory, and the expected calls name it as C:\config\vinto.
const std::string INI = "config/vinto/Vinto.INI";
// The box text, as the harness logs it, that a save failing while it writes or creates must show.
const char* const SAVE_FAILED = "|Unable to save configuration to Vinto.ini file|0000";
// The box text for a save refused because the file was there at start but could not be read to its
// end.
const char* const SAVE_REFUSED =
    "|Unable to save configuration to Vinto.ini file\n\nIt could not be read completely when Vinto started, so it "
    "is kept as it is.|0000";

// Everything the file carries, as plain values that compare and print.
struct State {
    // Sized to MEMORY_SLOT_COUNT from the start, so Capture, Apply and Describe can index every
    // slot. Slots() builds vectors of the same size.
    std::vector<std::string> slots = std::vector<std::string>(MEMORY_SLOT_COUNT);
    INT wait = 0;
    INT top = 0;
    // The fields are left, top, right, bottom, width, height, in the order WithRect fills them. A
    // width of 0 is how the tests mark a state with no saved rectangle: the window then stays
    // where its template put it.
    WINDOWGEOMETRY rect = {0, 0, 0, 0, 0, 0};
    INT armed = 0;
    // 1 writes the alarm line with the TO_EXEC: tag and 0 with MESSAGE:, as the round-trip cases
    // show.
    INT runsCommand = 0;
    INT hour = 0, minute = 0, second = 0, month = 0, day = 0, year = 0;
    std::string text;
};

// Copies the program's globals into a State so that two runs can be compared after
// ResetProgramState has cleared them.
State Capture() {
    State state;
    for (int k = 0; k < MEMORY_SLOT_COUNT; ++k) state.slots[k] = memorySlots[k];
    state.wait = waitAfterDos;
    state.top = stayOnTop;
    state.rect = WindowGeometry;
    state.armed = AlarmSetting.armed;
    state.runsCommand = AlarmSetting.runsCommand;
    state.hour = AlarmSetting.hour;
    state.minute = AlarmSetting.minute;
    state.second = AlarmSetting.second;
    state.month = AlarmSetting.month;
    state.day = AlarmSetting.day;
    state.year = AlarmSetting.year;
    state.text = AlarmSetting.text;
    return state;
}

// The reverse of Capture. lstrcpyn keeps at most TEXT_LINE_SIZE - 1 characters plus the
// terminator, so a string of exactly that length, like `longest`, survives whole.
void Apply(const State& state) {
    for (int k = 0; k < MEMORY_SLOT_COUNT; ++k) lstrcpyn(memorySlots[k], state.slots[k].c_str(), TEXT_LINE_SIZE);
    waitAfterDos = state.wait;
    stayOnTop = state.top;
    WindowGeometry = state.rect;
    AlarmSetting.armed = state.armed;
    AlarmSetting.runsCommand = state.runsCommand;
    AlarmSetting.hour = state.hour;
    AlarmSetting.minute = state.minute;
    AlarmSetting.second = state.second;
    AlarmSetting.month = state.month;
    AlarmSetting.day = state.day;
    AlarmSetting.year = state.year;
    lstrcpyn(AlarmSetting.text, state.text.c_str(), TEXT_LINE_SIZE);
}

// One line per item, so that a mismatch shows which.
std::string Describe(const State& s) {
    // Builds one string for EXPECT_EQ, so a failing comparison prints both states item by item
    // instead of a bare "not equal".
    std::ostringstream out;
    for (int k = 0; k < MEMORY_SLOT_COUNT; ++k) out << "slot " << k << " [" << s.slots[k] << "]\n";
    out << "wait " << s.wait << " top " << s.top << "\n";
    out << "rect " << s.rect.left << " " << s.rect.top << " " << s.rect.right << " " << s.rect.bottom << " "
        << s.rect.width << " x " << s.rect.height << "\n";
    out << "alarm " << s.armed << " command " << s.runsCommand << " " << s.hour << ":" << s.minute << ":" << s.second
        << " " << s.month << "/" << s.day << "/" << s.year << " [" << s.text << "]\n";
    return out.str();
}

// Derives right and bottom from the size. For example, 100, 50, 460, 82 gives right 560 and bottom
// 132, which is SAVED_RECT. The casts are needed because INT addition is promoted to int.
State WithRect(State state, INT left, INT top, INT width, INT height) {
    state.rect = {left, top, static_cast<INT>(left + width), static_cast<INT>(top + height), width, height};
    return state;
}

// Always sets armed to 1. The state arrives by value, so the caller's copy keeps no alarm.
State WithAlarm(State state, INT runsCommand, INT hour, INT minute, INT second, INT month, INT day, INT year,
                const std::string& text) {
    state.armed = 1;
    state.runsCommand = runsCommand;
    state.hour = hour;
    state.minute = minute;
    state.second = second;
    state.month = month;
    state.day = day;
    state.year = year;
    state.text = text;
    return state;
}

// Thirteen lines, or fewer for a file from elsewhere, each with its line end.
std::string Lines(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
    // Puts `end` after every line, the last one included. The default CR LF is what SaveSettings
    // writes, so round trips compare these bytes directly.
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

// Fills the leading slots from `first` and leaves the rest empty, so a file always gets
// MEMORY_SLOT_COUNT slot lines.
std::vector<std::string> Slots(const std::vector<std::string>& first = {}) {
    std::vector<std::string> slots(MEMORY_SLOT_COUNT);
    for (size_t k = 0; k < first.size(); ++k) slots[k] = first[k];
    return slots;
}

std::vector<std::string> FileLines(const std::vector<std::string>& slots, const std::string& options,
                                   const std::string& rect, const std::string& alarm) {
    // File layout: one line per slot, then the options line, the rectangle line and the alarm
    // line, in that order.
    std::vector<std::string> lines = slots;
    lines.push_back(options);
    lines.push_back(rect);
    lines.push_back(alarm);
    return lines;
}

// The temporary files that saves left in the Windows directory.
std::vector<std::string> TempFilesLeft(const harness::TempDir& drive) {
    std::vector<std::string> left;
    std::error_code error;
    // The error_code overload gives an empty list instead of throwing when the directory does not
    // exist yet.
    for (const auto& entry : std::filesystem::directory_iterator(drive.path() + "/config/vinto", error)) {
        const std::string name = entry.path().filename().string();
        // The suffix test is case-sensitive and ignores names of four characters or fewer.
        if (name.size() > 4 && name.substr(name.size() - 4) == ".TMP") left.push_back(name);
    }
    return left;
}

// The rectangle line for a state with no rectangle. Each field has four zero-padded digits, and
// the fields are separated by "| ".
const std::string ZERO_RECT = "left=0000| top=0000| right=0000| bottom=0000";
// The bytes SaveSettings writes for WithRect(…, 100, 50, 460, 82): right = 100 + 460 and bottom =
// 50 + 82.
const std::string SAVED_RECT = "left=0100| top=0050| right=0560| bottom=0132";

// Returns FALSE for every message, so no handler moves or checks anything. Whatever the window
// shows after loading comes from LoadSettings alone.
BOOL CALLBACK QuietDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

class SettingsTest : public harness::AppTest {
protected:
    // The main window's template with a procedure that leaves everything to the loader.
    HWND LoadIntoNewWindow() {
        // The loader sets the check boxes, the topmost flag and the position on this window. The
        // tests read them back with IsDlgButtonChecked and GetWindowRect.
        const HWND window = CreateDialog(1, "Vinto", 0, QuietDialog);
        EXPECT_NE(window, 0);
        LoadSettings(window);
        return window;
    }

    // A save that must fail: its box is answered, and nothing of it may stay behind.
    void ExpectFailedSave(const std::string& label, const std::string& before, const char* box = SAVE_FAILED) {
        // The logs are cleared so ExpectCalls sees this save alone. The Enter is queued before the
        // save so that the box it opens gets answered.
        headless::ClearLogs();
        headless::Key(VK_RETURN);
        SaveSettings();
        // A failed save must leave the earlier bytes, no stray .TMP file, and the dirty flag still
        // set, so a later save tries again.
        EXPECT_EQ(drive.Read(INI), before) << label;
        EXPECT_TRUE(TempFilesLeft(drive).empty()) << label;
        EXPECT_EQ(settingsDirty, 1) << label;
        // The calls named in the last list are compared with the expected list: one MessageBox
        // with this text, answered IDOK.
        ExpectCalls(label, {{"MessageBox", box, IDOK}}, {"MessageBox"});
    }
};

// readBack differs from written where the save normalises a value: line breaks become blanks, the
// rectangle is pulled onto the screen, and digits stop at 9999.
struct RoundTrip {
    const char* name;
    State written;
    std::string bytes;
    State readBack;
};

TEST_F(SettingsTest, WritesExactBytesAndReadsThemBack) {
    // The longest string a TEXT_LINE_SIZE buffer holds with its terminator.
    const std::string longest(TEXT_LINE_SIZE - 1, 'x');
    State plain;
    State everything = WithRect(plain, 100, 50, 460, 82);
    // Leading blanks and an empty slot must come back unchanged. The slot is not trimmed or
    // dropped.
    everything.slots = Slots({"dir", "   cd \\windows", "", longest});
    everything.slots[9] = "notepad c:\\autoexec.bat";
    everything.wait = 1;
    everything.top = 1;
    // Saved as 0, 0, 460, 82: negative coordinates are moved to the edge and the size is kept.
    State offScreen = WithRect(plain, -30, -5, 460, 82);
    // right = 10500 and bottom = 20100 both pass four digits. They are written as 9999, so the
    // window is read back as 999 wide (9999 - 9000) and 9899 high (9999 - 100).
    State huge = WithRect(plain, 9000, 100, 1500, 20000);
    State accented = plain;
    // The literal is split because a hex escape consumes every following hex digit. "\xE9es" would
    // read the 'e' as part of the escape.
    accented.slots = Slots({"cd \\Donn\xE9" "es"});
    huge.wait = 1;
    const std::vector<RoundTrip> cases = {
        {"start values", plain, Lines(FileLines(Slots(), "nowait notop", ZERO_RECT, "NoAlarm")), plain},
        {"slots, options and the window", everything,
         Lines(FileLines(everything.slots, "wait top", SAVED_RECT, "NoAlarm")), everything},
        // The file is in the program's code page, whatever the host's names are in.
        {"accents stay single bytes", WithAlarm(accented, 0, 9, 5, 0, 3, 3, 2027, "Caf\xE9 \x80 5"),
         Lines(FileLines(accented.slots, "nowait notop", ZERO_RECT, "09:05:00  03/03/2027 MESSAGE: Caf\xE9 \x80 5")),
         WithAlarm(accented, 0, 9, 5, 0, 3, 3, 2027, "Caf\xE9 \x80 5")},
        {"message alarm at 9:05:00 on 3 March", WithAlarm(plain, 0, 9, 5, 0, 3, 3, 2027, "Call Ann"),
         Lines(FileLines(Slots(), "nowait notop", ZERO_RECT, "09:05:00  03/03/2027 MESSAGE: Call Ann")),
         WithAlarm(plain, 0, 9, 5, 0, 3, 3, 2027, "Call Ann")},
        {"command alarm with an empty text", WithAlarm(plain, 1, 23, 59, 59, 12, 31, 2026, ""),
         Lines(FileLines(Slots(), "nowait notop", ZERO_RECT, "23:59:59  12/31/2026 TO_EXEC: ")),
         WithAlarm(plain, 1, 23, 59, 59, 12, 31, 2026, "")},
        {"message that names the command tag", WithAlarm(plain, 0, 7, 0, 0, 1, 2, 2027, "TO_EXEC: del *.*"),
         Lines(FileLines(Slots(), "nowait notop", ZERO_RECT, "07:00:00  01/02/2027 MESSAGE: TO_EXEC: del *.*")),
         WithAlarm(plain, 0, 7, 0, 0, 1, 2, 2027, "TO_EXEC: del *.*")},
        {"longest alarm text", WithAlarm(plain, 1, 0, 0, 1, 6, 16, 2026, longest),
         Lines(FileLines(Slots(), "nowait notop", ZERO_RECT, "00:00:01  06/16/2026 TO_EXEC: " + longest)),
         WithAlarm(plain, 1, 0, 0, 1, 6, 16, 2026, longest)},
        // A line break inside a field would shift every later line at the next start.
        {"line breaks inside fields", WithAlarm([&] {
             // "\n" and "\r" each become one blank when saved. "call\r\nAnn" becomes "call  Ann"
             // with two blanks.
             State s = plain;
             s.slots = Slots({"one\ntwo", "cr\rhere"});
             return s;
         }(), 0, 8, 0, 0, 1, 2, 2027, "call\r\nAnn"),
         Lines(FileLines(Slots({"one two", "cr here"}), "nowait notop", ZERO_RECT,
                         "08:00:00  01/02/2027 MESSAGE: call  Ann")),
         WithAlarm([&] {
             State s = plain;
             s.slots = Slots({"one two", "cr here"});
             return s;
         }(), 0, 8, 0, 0, 1, 2, 2027, "call  Ann")},
        // Dragged past the left and top edges: back at the edges with the same size.
        {"window partly off the screen", offScreen,
         Lines(FileLines(Slots(), "nowait notop", "left=0000| top=0000| right=0460| bottom=0082", "NoAlarm")),
         WithRect(plain, 0, 0, 460, 82)},
        // Beyond four digits the columns would no longer match: the values stop at 9999.
        {"rectangle beyond four digits", huge,
         Lines(FileLines(Slots(), "wait notop", "left=9000| top=0100| right=9999| bottom=9999", "NoAlarm")),
         [&] {
             // right and bottom stop at 9999: width 9999 - 9000 = 999, height 9999 - 100 = 9899,
             // and wait stays on as written.
             State s = WithRect(plain, 9000, 100, 999, 9899);
             s.wait = 1;
             return s;
         }()},
    };
    // A screen that holds every rectangle here, so that each is read back where it was saved.
    headless::SetMonitors({{0, 0, 0x7FFF, 0x7FFF}});
    // Each case saves from its written state and then loads into a fresh window. Both the exact
    // bytes and what the loader makes of them are checked.
    for (const RoundTrip& c : cases) {
        // Clears what the previous case left, so no value leaks into this save.
        harness::ResetProgramState();
        Apply(c.written);
        // Set so the test can see a successful save clear it. SaveSettings writes whether or not
        // the flag is set; other tests here call it with the flag clear.
        settingsDirty = 1;
        SaveSettings();
        EXPECT_EQ(drive.Read(INI), c.bytes) << c.name;
        EXPECT_EQ(settingsDirty, 0) << c.name;
        EXPECT_TRUE(TempFilesLeft(drive).empty()) << c.name;

        // Reset again so the load starts from start values rather than from what Apply left.
        harness::ResetProgramState();
        const HWND window = LoadIntoNewWindow();
        EXPECT_EQ(Describe(Capture()), Describe(c.readBack)) << c.name;
        // Loading is not a change by the user, even when the rectangle has been moved.
        EXPECT_EQ(settingsDirty, 0) << c.name;
        EXPECT_EQ(IsDlgButtonChecked(window, IDC_WAIT), static_cast<UINT>(c.readBack.wait)) << c.name;
        EXPECT_EQ(IsDlgButtonChecked(window, IDC_TOP), static_cast<UINT>(c.readBack.top)) << c.name;
        // The topmost flag of the window must follow the top option, not just the check box.
        EXPECT_EQ(platform::Find(window)->topmost, c.readBack.top == 1) << c.name;
        // Checked only when a rectangle was saved. With width 0 the window keeps the template's
        // position.
        if (c.readBack.rect.width > 0) {
            RECT rect;
            GetWindowRect(window, &rect);
            EXPECT_EQ(rect.left, c.readBack.rect.left) << c.name;
            EXPECT_EQ(rect.top, c.readBack.rect.top) << c.name;
            EXPECT_EQ(rect.right, c.readBack.rect.right) << c.name;
            EXPECT_EQ(rect.bottom, c.readBack.rect.bottom) << c.name;
        }
        DestroyWindow(window);
    }
}

// Bytes as another editor might leave them, with the state the loader must make of them.
struct ForeignFile {
    const char* name;
    std::string bytes;
    State readBack;
};

TEST_F(SettingsTest, ReadsFilesWrittenElsewhere) {
    const State plain;
    State saved = WithAlarm(WithRect(plain, 100, 50, 460, 82), 0, 9, 5, 0, 3, 3, 2027, "Call Ann");
    saved.slots = Slots({"dir", "edit notes.txt"});
    saved.wait = 1;
    const std::vector<std::string> savedLines =
        FileLines(saved.slots, "wait notop", SAVED_RECT, "09:05:00  03/03/2027 MESSAGE: Call Ann");
    // The state read from a file whose options line is missing or empty. With no "nowait" or
    // "notop" in the line, both options come back on, not at the start values.
    State bothOn;
    bothOn.wait = 1;
    bothOn.top = 1;
    State longSlot = bothOn;
    // A 200-character line fills slot 0 up to the buffer's limit. The rest of that line is
    // skipped, so "next" still lands in slot 1.
    longSlot.slots = Slots({std::string(TEXT_LINE_SIZE - 1, 'a'), "next"});
    // An alarm line that ends after its year is still an alarm, with an empty text and the message
    // kind.
    State shortAlarm = WithAlarm(bothOn, 0, 9, 5, 0, 3, 3, 2027, "");
    // Dropping the last two bytes removes the final CR LF and leaves the alarm line unterminated.
    const std::string lastWithoutEnd = Lines(savedLines);
    const std::vector<ForeignFile> cases = {
        {"LF line ends", Lines(savedLines, "\n"), saved},
        {"CR line ends", Lines(savedLines, "\r"), saved},
        {"last line without its end", lastWithoutEnd.substr(0, lastWithoutEnd.size() - 2), saved},
        {"slot line of 200 characters", Lines(FileLines(Slots({std::string(200, 'a'), "next"}), "", "", "")),
         longSlot},
        {"only ten lines: both options on", Lines(Slots()), bothOn},
        {"wait notop anywhere in the line", Lines(FileLines(Slots(), "  I said WAIT, notop", "", "")),
         [&] {
             State s = bothOn;
             s.top = 0;
             return s;
         }()},
        // A line too short for the four fields leaves the window where it was.
        {"short rectangle line", Lines(FileLines(Slots(), "", "left=0100| top=0050| right=0560", "")), bothOn},
        {"alarm line without its year", Lines(FileLines(Slots(), "", "", "09:05:00  03/03")), bothOn},
        {"alarm line ending after its date", Lines(FileLines(Slots(), "", "", "09:05:00  03/03/2027")), shortAlarm},
        {"NoAlarm", Lines(FileLines(Slots(), "", "", "NoAlarm")), bothOn},
        // Fields that are no numbers, or a moment that does not exist, would be saved back
        // as drifting numbers: such a line is no alarm.
        {"alarm with letters for its month", Lines(FileLines(Slots(), "", "", "09:05:00  ab/15/2026 MESSAGE: x")),
         bothOn},
        {"alarm with a blank in its year", Lines(FileLines(Slots(), "", "", "09:05:00  03/03/2 26 MESSAGE: x")),
         bothOn},
        {"alarm at hour 24", Lines(FileLines(Slots(), "", "", "24:00:00  03/03/2027 MESSAGE: x")), bothOn},
        {"alarm on 30 February", Lines(FileLines(Slots(), "", "", "09:05:00  02/30/2027 TO_EXEC: x")), bothOn},
        {"alarm with dashes for colons", Lines(FileLines(Slots(), "", "", "09-05-00  03/03/2027 MESSAGE: x")),
         bothOn},
        {"alarm with an unknown tag", Lines(FileLines(Slots(), "", "", "09:05:00  03/03/2027 RUNNING: x")), bothOn},
        {"a rectangle line where the alarm belongs", Lines(FileLines(Slots(), "", "", SAVED_RECT)), bothOn},
    };
    // Each case starts from reset state and a freshly written file. The window's rectangle is read
    // before loading to check a line with no rectangle leaves it in place.
    for (const ForeignFile& c : cases) {
        harness::ResetProgramState();
        drive.Write(INI, c.bytes);
        const HWND window = CreateDialog(1, "Vinto", 0, QuietDialog);
        RECT before;
        GetWindowRect(window, &before);
        LoadSettings(window);
        EXPECT_EQ(Describe(Capture()), Describe(c.readBack)) << c.name;
        if (c.readBack.rect.width == 0) {
            RECT after;
            GetWindowRect(window, &after);
            EXPECT_EQ(after.left, before.left) << c.name;
            EXPECT_EQ(after.right, before.right) << c.name;
            EXPECT_EQ(after.bottom, before.bottom) << c.name;
        }
        DestroyWindow(window);
    }
}

TEST_F(SettingsTest, ReadLineEndsLinesAnyWayAndKeepsItsPlace) {
    // The bytes hold CR LF, a lone CR, a lone LF, and CR followed by CR LF, which makes "four" and
    // then an empty line. "six" is followed by ten 7s, too many for the buffer, and a final CR LF.
    drive.Write("lines.txt", "one\r\ntwo\rthree\nfour\r\r\nsix" + std::string(10, '7') + "\r\n");
    const HFILE file = _lopen("C:\\lines.txt", OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    const std::vector<std::string> expected = {"one", "two", "three", "four", "", "six777", "", ""};
    // Room for six characters and the terminator. "six" plus seven 7s is cut to "six777", and the
    // rest of that line is skipped rather than returned as the next line.
    char line[7];
    for (size_t i = 0; i < expected.size(); ++i) {
        ReadLine(file, line, sizeof line);
        // The last two reads are past the end of the file and must give empty strings.
        EXPECT_EQ(std::string(line), expected[i]) << "line " << i;
    }
    _lclose(file);
}

TEST_F(SettingsTest, ParseDigitsTakesEveryCharacterAsADigit) {
    // Each of exactly n characters adds (c - '0') to ten times the value, with no check. "09:"
    // with n = 2 stops before the colon, and 99999 wraps by 65536 in the 16-bit INT.
    EXPECT_EQ(ParseDigits("0132", 4), 132);
    EXPECT_EQ(ParseDigits("09:", 2), 9);
    EXPECT_EQ(ParseDigits(" 9", 2), -151);  // a blank is 32 - 48 tens
    EXPECT_EQ(ParseDigits("99999", 5), static_cast<INT>(99999 - 65536));
}

// A missing file is not a failed read. Nothing changes, no box is shown, and the first save is
// allowed to create the file.
TEST_F(SettingsTest, NoFileLeavesTheStartValuesWithoutAWord) {
    const HWND window = LoadIntoNewWindow();
    EXPECT_EQ(Describe(Capture()), Describe(State()));
    EXPECT_TRUE(headless::CallsNamed("MessageBox").empty());
    // The first save creates the file.
    settingsDirty = 1;
    SaveSettings();
    EXPECT_EQ(drive.Read(INI), Lines(FileLines(Slots(), "nowait notop", ZERO_RECT, "NoAlarm")));
    DestroyWindow(window);
}

TEST_F(SettingsTest, AFailedSaveKeepsWhatWasSaved) {
    State saved = WithRect(State(), 100, 50, 460, 82);
    saved.slots = Slots({"dir", "edit notes.txt"});
    const std::string before = Lines(FileLines(saved.slots, "nowait notop", SAVED_RECT, "NoAlarm"));
    drive.Write(INI, before);
    const HWND window = LoadIntoNewWindow();
    lstrcpy(memorySlots[0], "del *.*");
    // Left of the screen by 30. The successful save further down moves it to left 0, right 460,
    // keeping its size and its top of 10.
    WindowGeometry = {-30, 10, 430, 92, 460, 82};
    settingsDirty = 1;

    // Both the temporary file and the settings file itself refuse to be created, so neither way of
    // writing is open.
    platform::FailFileCreates(".TMP");
    platform::FailFileCreates("/config/vinto/Vinto.INI");
    ExpectFailedSave("the Windows directory cannot be written", before);
    platform::ClearFileFaults();

    // Writes to the temporary file fail part way, after it has been created. The partial file must
    // be removed and the old file kept.
    platform::FailFileWrites(".TMP", 30);
    ExpectFailedSave("the disk fills up half way", before);
    platform::ClearFileFaults();

    // A failed save changes nothing, not even the rectangle it would have brought back.
    EXPECT_EQ(WindowGeometry.left, -30);
    EXPECT_STREQ(memorySlots[0], "del *.*");

    // Once the disk has room again the next save goes through.
    headless::ClearLogs();
    // The flag is still set from the failed attempts, so this save writes the changes made before
    // them.
    SaveSettings();
    EXPECT_EQ(settingsDirty, 0);
    EXPECT_EQ(WindowGeometry.left, 0);
    EXPECT_EQ(drive.Read(INI), Lines(FileLines(Slots({"del *.*", "edit notes.txt"}), "nowait notop",
                                               "left=0000| top=0010| right=0460| bottom=0092", "NoAlarm")));
    EXPECT_TRUE(headless::CallsNamed("MessageBox").empty());
    DestroyWindow(window);
}

TEST_F(SettingsTest, AFileThatCannotBeReplacedStaysAsItWas) {
    // A directory in the file's place cannot be read as the file, so it is not replaced.
    drive.MakeDir(INI);
    // The file inside the directory is checked afterwards, to show the refused save removed
    // nothing from it.
    drive.Write(INI + "/keep", "x");
    const HWND window = LoadIntoNewWindow();
    settingsDirty = 1;
    // The box is the refusal, not the write failure: the loader could not read the path as a file.
    ExpectFailedSave("the name is taken by a directory", "", SAVE_REFUSED);
    EXPECT_TRUE(drive.Exists(INI + "/keep"));
    DestroyWindow(window);
}

// A file with LF or CR line ends must be rewritten whole with CR LF. It must not be cut where the
// loader failed to see a line end.
TEST_F(SettingsTest, FilesFromOtherEditorsAreSavedWhole) {
    // Read, then written back: nothing of a file with foreign line ends is lost.
    State saved = WithAlarm(WithRect(State(), 100, 50, 460, 82), 1, 9, 5, 0, 3, 3, 2027, "notepad");
    saved.slots = Slots({"dir", "edit notes.txt"});
    saved.slots[9] = "nine";
    const std::vector<std::string> lines =
        FileLines(saved.slots, "wait top", SAVED_RECT, "09:05:00  03/03/2027 TO_EXEC: notepad");
    for (const char* end : {"\n", "\r"}) {
        harness::ResetProgramState();
        drive.Write(INI, Lines(lines, end));
        const HWND window = LoadIntoNewWindow();
        // Called with the flag clear, which still writes, so the loader's reading is what gets
        // saved back.
        SaveSettings();
        EXPECT_EQ(drive.Read(INI), Lines(lines)) << (end[0] == '\n' ? "LF" : "CR");
        DestroyWindow(window);
    }
}

// A file that is there but cannot be read, or whose reading fails part way, still holds
// the user's ten memory commands: nothing read after the failure is taken (a shifted line
// would make the rectangle an alarm), and no save may put start values in its place.
TEST_F(SettingsTest, AFileThatCannotBeReadCompletelyIsNeverReplaced) {
    State saved = WithAlarm(WithRect(State(), 100, 50, 460, 82), 1, 9, 5, 0, 3, 3, 2027, "backup");
    saved.slots = Slots({"dir", "edit notes.txt", "copy a b"});
    saved.wait = 1;
    const std::string bytes =
        Lines(FileLines(saved.slots, "wait notop", SAVED_RECT, "09:05:00  03/03/2027 TO_EXEC: backup"));
    // Offset where the rectangle line starts. The options line ends with CR LF just before it, so
    // rectAt - 2 is that CR.
    const size_t rectAt = bytes.find("left=");
    State slotsOnly;
    slotsOnly.slots = saved.slots;
    State throughOptions = slotsOnly;
    throughOptions.wait = 1;
    // readLimit is the number of bytes after which reads of the file fail. readBack is what the
    // loader keeps from the part before that point.
    struct Fault {
        const char* label;
        bool failOpen;
        long readLimit;  // -1: reads do not fail
        State readBack;
    };
    const Fault faults[] = {
        {"it cannot be opened", true, -1, State()},
        {"the first read fails", false, 0, State()},
        {"a read fails inside the second slot", false, 6, [] {
             State s;
             s.slots = Slots({"dir"});
             return s;
         }()},
        {"a read fails inside the rectangle", false, static_cast<long>(rectAt + 10), throughOptions},
        {"a read fails at the CR of the options line", false, static_cast<long>(rectAt - 2), slotsOnly},
    };
    for (const Fault& fault : faults) {
        harness::ResetProgramState();
        platform::ClearFileFaults();
        drive.Write(INI, bytes);
        if (fault.failOpen) platform::FailFileOpens("/Vinto.INI");
        if (fault.readLimit >= 0) platform::FailFileReads("/Vinto.INI", fault.readLimit);
        const HWND window = LoadIntoNewWindow();
        EXPECT_EQ(Describe(Capture()), Describe(fault.readBack)) << fault.label;
        // Cleared before the save, so the refusal can only come from the load's failure, not from
        // faults on the save's own file access.
        platform::ClearFileFaults();

        // Every road to a save: the box says why, and the file stays as the user has it.
        settingsDirty = 1;
        headless::ClearLogs();
        // Enter answers the refusal box the save is expected to open.
        headless::Key(VK_RETURN);
        SaveSettings();
        EXPECT_EQ(drive.Read(INI), bytes) << fault.label;
        EXPECT_EQ(settingsDirty, 1) << fault.label;
        ExpectCalls(fault.label, {{"MessageBox", SAVE_REFUSED, IDOK}}, {"MessageBox"});
        DestroyWindow(window);
    }

    // Once the user has taken the file away, a save may make a new one.
    std::filesystem::remove(drive.path() + "/" + INI);
    SaveSettings();
    EXPECT_EQ(settingsDirty, 0);
    EXPECT_TRUE(drive.Exists(INI));
}

TEST_F(SettingsTest, ASaveKeepsThePermissionsAndFollowsALink) {
    const std::string real = drive.path() + "/dotfiles/vinto.ini";
    drive.Write("dotfiles/vinto.ini", Lines(FileLines(Slots({"old"}), "nowait notop", ZERO_RECT, "NoAlarm")));
    chmod(real.c_str(), 0600);
    drive.MakeDir("config/vinto");
    // A relative link from config/vinto to the real file in dotfiles.
    std::filesystem::create_symlink("../../dotfiles/vinto.ini", drive.path() + "/" + INI);
    const HWND window = LoadIntoNewWindow();
    EXPECT_EQ(std::string(memorySlots[0]), "old");
    lstrcpy(memorySlots[0], "new");
    SaveSettings();
    EXPECT_EQ(settingsDirty, 0);
    // The save must write through the link to its target, not replace the link with a plain file.
    EXPECT_TRUE(std::filesystem::is_symlink(drive.path() + "/" + INI)) << "the link stays a link";
    EXPECT_EQ(drive.Read("dotfiles/vinto.ini").substr(0, 5), "new\r\n");
    struct stat info;
    ASSERT_EQ(stat(real.c_str(), &info), 0);
    // Mode 0600 must stay on the real file after it is replaced.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_TRUE(TempFilesLeft(drive).empty());
    DestroyWindow(window);
}

// Two copies of Vinto on two displays share the file. Each save must land whole, and none
// may fail because the other one is saving.
TEST_F(SettingsTest, TwoSaversAtOnceEachLandWhole) {
    const HWND window = LoadIntoNewWindow();
    const int SAVES = 150;
    // Saved one after the other first, to record the only two contents a whole save can leave: all
    // "first" slots or all "second" slots.
    std::string contents[2];
    for (int copy = 0; copy < 2; copy++) {
        for (int k = 0; k < MEMORY_SLOT_COUNT; ++k) {
            lstrcpy(memorySlots[k], (std::string(copy ? "second " : "first ") + std::to_string(k)).c_str());
        }
        SaveSettings();
        contents[copy] = drive.Read(INI);
    }
    int failures = 0;
    // Any report from the harness's OnStarved hook counts as a failed save as well.
    headless::OnStarved([&failures](const std::string&) { failures++; });
    // The child inherits the memory slots as the loop left them, all "second". The parent then
    // switches its own copy back to "first".
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        // The second copy: its saves must all succeed too, and it leaves at once.
        for (int i = 0; i < SAVES; i++) {
            settingsDirty = 1;
            SaveSettings();
            // A set flag after a save means that save failed. The exit code carries this to the
            // parent's waitpid check.
            if (settingsDirty) _exit(1);
        }
        _exit(0);
    }
    for (int k = 0; k < MEMORY_SLOT_COUNT; ++k) {
        lstrcpy(memorySlots[k], (std::string("first ") + std::to_string(k)).c_str());
    }
    int mixed = 0;
    for (int i = 0; i < SAVES; i++) {
        settingsDirty = 1;
        SaveSettings();
        if (settingsDirty) failures++;
        const std::string now = drive.Read(INI);
        // Content matching neither recorded version means the two saves mixed bytes in the file.
        if (now != contents[0] && now != contents[1]) mixed++;
    }
    int status = 0;
    ASSERT_EQ(waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other copy's saves failed";
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(mixed, 0);
    EXPECT_TRUE(TempFilesLeft(drive).empty());
    DestroyWindow(window);
}

// ---- The running program ----------------------------------------------------------------

TEST_F(SettingsTest, TheSavedPlacementAtStartIsNoChange) {
    // Start-up applies the saved position and topmost state. The Then callback runs once the
    // program is up and checks none of this counted as a change.
    drive.Write(INI, Lines(FileLines(Slots({"dir"}), "nowait top", SAVED_RECT, "NoAlarm")));
    headless::Then([&] {
        RECT rect;
        GetWindowRect(mainDialog, &rect);
        EXPECT_EQ(rect.left, 100);
        EXPECT_EQ(rect.top, 50);
        EXPECT_EQ(rect.right - rect.left, 460);
        EXPECT_EQ(WindowGeometry.left, 100);
        EXPECT_EQ(WindowGeometry.top, 50);
        EXPECT_TRUE(headless::TopLevel(mainDialog)->topmost);
        EXPECT_EQ(IsDlgButtonChecked(mainDialog, IDC_TOP), 1u);
        EXPECT_EQ(IsDlgButtonChecked(mainDialog, IDC_WAIT), 0u);
        EXPECT_EQ(settingsDirty, 0);
        headless::ClearLogs();
    });
    // Nothing changed: neither "&M" nor the close writes the file.
    headless::Click(IDC_SAVE);
    headless::Key(VK_F4, platform::MOD_ALT);
    RunProgram();
    EXPECT_TRUE(headless::CallsNamed("DosCreateUniqueFile").empty());
    EXPECT_TRUE(headless::CallsNamed("DosReplaceFile").empty());
}

TEST_F(SettingsTest, ARectangleOffEveryMonitorStartsOnTheNearestWithoutASave) {
    const RECT left = {0, 0, 1024, 768};
    const RECT right = {1024, 0, 2304, 1024};  // a taller monitor beside it
    struct Case {
        const char* name;
        std::vector<RECT> monitors;
        INT savedLeft, savedTop, width, height;
        INT left, top;  // where the window starts
    };
    // With a single 1024 by 768 monitor, a 460 by 82 window at 1500, 900 moves to 1024 - 460 = 564
    // and 768 - 82 = 686. A window wider than the monitor goes to left 0.
    const Case cases[] = {
        {"on the monitor", {left}, 100, 50, 460, 82, 100, 50},
        {"partly on it", {left}, 900, 700, 460, 82, 900, 700},
        {"on the second monitor", {left, right}, 1500, 900, 460, 82, 1500, 900},
        {"the second monitor unplugged", {left}, 1500, 900, 460, 82, 564, 686},
        {"below the only monitor", {left}, 100, 2000, 460, 82, 100, 686},
        {"wider than the monitor", {left}, 3000, 10, 1500, 82, 0, 10},
        {"nearer the second monitor", {left, right}, 100, 1500, 460, 82, 1024, 942},
        {"right of both", {right, left}, 5000, 10, 460, 300, 1844, 10},
    };
    for (const Case& c : cases) {
        harness::ResetProgramState();
        headless::SetMonitors(c.monitors);
        char rect[64];
        // Built with %04d, matching how SaveSettings pads each field.
        std::snprintf(rect, sizeof rect, "left=%04d| top=%04d| right=%04d| bottom=%04d", c.savedLeft, c.savedTop,
                      c.savedLeft + c.width, c.savedTop + c.height);
        drive.Write(INI, Lines(FileLines(Slots(), "nowait notop", rect, "NoAlarm")));
        const HWND window = LoadIntoNewWindow();
        RECT placed;
        GetWindowRect(window, &placed);
        EXPECT_EQ(placed.left, c.left) << c.name;
        EXPECT_EQ(placed.top, c.top) << c.name;
        EXPECT_EQ(placed.right - placed.left, c.width) << c.name;
        EXPECT_EQ(placed.bottom - placed.top, c.height) << c.name;
        EXPECT_EQ(WindowGeometry.left, c.left) << c.name;
        // WindowGeometry takes the moved rectangle, but the flag stays clear, so the moved
        // position is not written back as a change.
        EXPECT_EQ(WindowGeometry.bottom, c.top + c.height) << c.name;
        EXPECT_EQ(settingsDirty, 0) << c.name;
        DestroyWindow(window);
    }

    // The whole program: brought onto the screen, and the file stays as the user left it.
    harness::ResetProgramState();
    headless::SetMonitors({left});
    const std::string saved =
        Lines(FileLines(Slots({"dir"}), "nowait notop", "left=1500| top=0900| right=1960| bottom=0982", "NoAlarm"));
    drive.Write(INI, saved);
    headless::Then([] {
        RECT placed;
        GetWindowRect(mainDialog, &placed);
        EXPECT_EQ(placed.left, 564);
        EXPECT_EQ(placed.top, 686);
    });
    headless::Key(VK_F4, platform::MOD_ALT);
    RunProgram();
    // The close after start-up must not write the rectangle moved onto the screen.
    EXPECT_EQ(drive.Read(INI), saved);
}

TEST_F(SettingsTest, SaveButtonWritesOnlyChangesAndTriesAgainAfterAFailure) {
    const std::string before = Lines(FileLines(Slots(), "nowait notop", SAVED_RECT, "NoAlarm"));
    drive.Write(INI, before);
    headless::Then([&] { headless::ClearLogs(); });
    // Pressed before any change: the flag is clear, so no temporary file may be created.
    headless::Click(IDC_SAVE);
    headless::Then([&] {
        EXPECT_TRUE(headless::CallsNamed("DosCreateUniqueFile").empty());
        // From now on every write to a temporary file fails at its first byte.
        platform::FailFileWrites(".TMP", 0);
    });
    // Toggling wait sets the flag, so the following save tries to write and shows the failure box.
    headless::Click(IDC_WAIT);
    headless::Click(IDC_SAVE);
    headless::Key(VK_RETURN);  // the box
    headless::Then([&] {
        EXPECT_EQ(drive.Read(INI), before);
        EXPECT_EQ(settingsDirty, 1);
        // After the box, focus goes back to the command field.
        EXPECT_EQ(GetFocus(), GetDlgItem(mainDialog, IDC_COMMAND));
        platform::ClearFileFaults();
    });
    headless::Click(IDC_SAVE);
    headless::Then([&] {
        EXPECT_EQ(settingsDirty, 0);
        // The ten empty slot lines take 2 bytes each, 20 in all, and the options line "wait notop"
        // plus CR LF is the next 12 bytes.
        EXPECT_EQ(drive.Read(INI).substr(20, 12), "wait notop\r\n");
    });
    RunProgram();
    ExpectCalls("one failure, then the save", {{"MessageBox", SAVE_FAILED, IDOK}}, {"MessageBox"});
    // The failed attempt creates the temporary file and deletes it. The retry creates it again and
    // replaces the settings file with it, with no _lcreat of the file itself.
    ExpectCalls("the file's calls",
                {{"DosCreateUniqueFile", "C:\\config\\vinto\\Vinto.TMP", ANY},
                 {"DosDeleteFile", nullptr, 0},
                 {"DosCreateUniqueFile", "C:\\config\\vinto\\Vinto.TMP", ANY},
                 {"DosReplaceFile", nullptr, 0}},
                {"_lcreat", "DosCreateUniqueFile", "DosReplaceFile", "DosDeleteFile"});
}

// The settings live in the Windows directory whatever the drives are: one that no drive
// holds gets a drive of its own, and one too long for the program's buffer is never cut to
// a parent directory: the save says it failed.
TEST_F(SettingsTest, TheWindowsDirectoryIsAlwaysReachedAndNeverCut) {
    struct Case {
        const char* name;
        std::string drives;  // VINTO_DRIVES, below the test's directory
        std::string config;  // XDG_CONFIG_HOME, below the test's directory
        bool saved;
    };
    // As a DOS path, C:\config\a...\b...\c...\vinto: its first 143 characters, all the
    // buffer holds, name the parent of the Windows directory.
    const std::string deep = "config/" + std::string(60, 'a') + "/" + std::string(60, 'b') + "/" + std::string(11, 'c');
    const Case cases[] = {
        {"no drive holds it", "C=" + drive.path() + "/data", "config", true},
        {"longer than the buffer", "C=" + drive.path(), deep, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drive.MakeDir("data");
        setenv("VINTO_DRIVES", c.drives.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (drive.path() + "/" + c.config).c_str(), 1);
        // Makes the drive table be rebuilt from the VINTO_DRIVES just set.
        dos::ResetDrives();
        harness::ResetProgramState();
        headless::ClearLogs();
        LoadIntoNewWindow();
        // Larger than SETTINGS_DIR_SIZE, so the call can return a full path.
        char directory[SETTINGS_DIR_SIZE + 100];
        GetWindowsDirectory(directory, sizeof directory);
        EXPECT_FALSE(std::string(directory).empty());
        settingsDirty = 1;
        SaveSettings();
        EXPECT_EQ(drive.Exists(c.config + "/vinto/Vinto.INI"), c.saved);
        EXPECT_EQ(settingsDirty, c.saved ? 0 : 1);
        // Nothing anywhere else: not in the current drive's root, not in a parent.
        const std::filesystem::path home = drive.path() + "/" + c.config + "/vinto/Vinto.INI";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(drive.path())) {
            if (entry.path().filename() != "Vinto.INI" || entry.path() == home) continue;
            // Files from earlier cases sit in vinto directories and are skipped. Any other
            // Vinto.INI is a file written in the wrong place.
            if (entry.path().parent_path().filename() == "vinto") continue;  // another case's
            ADD_FAILURE() << "a settings file in " << entry.path();
        }
        if (c.saved) {
            ExpectCalls(c.name, {}, {"MessageBox"});
        } else {
            ExpectCalls(c.name, {{"MessageBox", SAVE_FAILED, IDOK}}, {"MessageBox"});
        }
        headless::Key(VK_RETURN);  // for the failure box
    }
}

}  // namespace
