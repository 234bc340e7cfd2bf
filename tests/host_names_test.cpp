// Host file names of every kind through the whole program: typed on the command line (cd,
// md, ren, del, a program start, dir and copy in the DOS window), shown in the picker, and
// dropped. Names the program's code page holds appear as themselves; the others by an alias
// that, typed back, reaches the same host file. No name is ever garbled into another.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>

#include <string>
#include <vector>

#include "app/shared.h"
#include "dialogs/seldir.h"
#include "platform/codepage.h"
#include "platform/kernel/dos_layer.h"
#include "tests/support/app_harness.h"
#include "vinto-dos/shell.h"

namespace {

using Strings = std::vector<std::string>;

struct HostName {
    const char* label;
    std::string host;       // the directory's host name; the file is the same with ".txt"
    std::string shownDir;   // how the program shows the directory, in its code page
    std::string shownFile;  // and the file
    std::string dosFile;    // how the DOS window shows the file, in the terminal's UTF-8
};

// The aliases are part of what users keep (in memory buttons, batch files): they are
// spelt out here so that a change to them shows.
const HostName NAMES[] = {
    {"ascii", "plain", "plain", "plain.txt", "plain.txt"},
    {"accented", "Donn\xC3\xA9" "es", "Donn\xE9" "es", "Donn\xE9" "es.txt", "Donn\xC3\xA9" "es.txt"},
    {"greek", "\xCE\xB1\xCE\xB2\xCE\xB3", "~8287BA53", "~E922FB75.txt", "\xCE\xB1\xCE\xB2\xCE\xB3.txt"},
    {"cjk", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "~805F5CE7", "~2FFD6801.txt",
     "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt"},
    {"emoji", "\xF0\x9F\x98\x80", "~33A29608", "~AB3DD8DE.txt", "\xF0\x9F\x98\x80.txt"},
    {"invalid_utf8", "caf\xE9", "caf~3308BE7C", "caf~B0ECBCAA.txt", "caf~B0ECBCAA.txt"},
};

Strings HostEntries(const std::string& hostDir) {
    Strings names;
    DIR* dir = opendir(hostDir.c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool Holds(const Strings& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Every name the host holds below a directory is valid UTF-8.
bool AllValidUtf8(const Strings& names) {
    for (const std::string& name : names) {
        std::string ansi;
        for (size_t i = 0; i < name.size();) {
            const unsigned char c = static_cast<unsigned char>(name[i]);
            size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
            if (length == 0 || i + length > name.size()) return false;
            for (size_t k = 1; k < length; ++k) {
                if ((static_cast<unsigned char>(name[i + k]) & 0xC0) != 0x80) return false;
            }
            i += length;
        }
    }
    return true;
}

std::string Lower(std::string text) {
    AnsiLower(text.data());
    return text;
}

// Collects what vinto-dos writes; reads nothing.
class Transcript : public vdos::Console {
public:
    bool ReadLine(const std::string&, std::string*) override { return false; }
    bool ReadKey(char*) override { return false; }
    void Write(const std::string& text) override { output += text; }
    std::string output;
};

std::string RunDos(const std::string& line) {
    Transcript console;
    vdos::Session session;
    session.console = &console;
    vdos::RunCommandLine(session, line);
    return console.output;
}

class HostNamesTest : public harness::AppTest {
protected:
    // The row's own directory, C:\rN, holding the row's directory and file.
    std::string RowDir(size_t row) const { return drive.path() + "/r" + std::to_string(row); }

    static void Run(const std::string& line) {
        headless::Then([] { SetDlgItemText(mainDialog, IDC_COMMAND, ""); });
        headless::Type(line);
        headless::Key(VK_RETURN);
    }

    // Selects an entry of a list of the picker as a click does, and tells the picker.
    static void ChooseEntry(INT list, const std::string& entry) {
        const HWND control = GetDlgItem(activeDialog, list);
        const LRESULT count = SendMessage(control, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            char text[300] = "";
            SendMessage(control, LB_GETTEXT, static_cast<WPARAM>(i), MakeFarPointer(text));
            if (entry != text) continue;
            SendMessage(control, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
            SendMessage(activeDialog, WM_COMMAND, static_cast<WPARAM>(list), MAKELONG(control, LBN_SELCHANGE));
            return;
        }
        ADD_FAILURE() << "no entry " << entry;
    }

    static std::string Picked(INT list) {
        Strings entries;
        const HWND control = GetDlgItem(activeDialog, list);
        const LRESULT count = SendMessage(control, LB_GETCOUNT, 0, 0);
        std::string all;
        for (LRESULT i = 0; i < count; ++i) {
            char text[300] = "";
            SendMessage(control, LB_GETTEXT, static_cast<WPARAM>(i), MakeFarPointer(text));
            all += std::string(text) + "|";
        }
        return all;
    }
};

TEST_F(HostNamesTest, EveryNameIsListedReachedAndKept) {
    harness::SavedVariable path("PATH");
    drive.Write("bin/prog", harness::WindowedScript(), true);  // a host program along PATH
    setenv("PATH", (drive.path() + "/bin").c_str(), 1);
    // A program the DOS window runs, which keeps the argument it was given.
    drive.Write("bin/keeparg", "#!/bin/sh\nprintf %s \"$1\" > \"" + drive.path() + "/arg.out\"\n", true);
    for (size_t row = 0; row < std::size(NAMES); ++row) {
        const HostName& name = NAMES[row];
        const std::string here = RowDir(row);
        const std::string place = "C:\\r" + std::to_string(row);
        drive.MakeDir("r" + std::to_string(row) + "/" + name.host);
        drive.Write("r" + std::to_string(row) + "/" + name.host + ".txt", name.label);

        // The picker lists the directory by its shown name, and a click on it goes there.
        Run("cd " + place);
        headless::Click(IDC_DIRS);
        headless::Then([=] {
            EXPECT_NE(Picked(IDC_SELDIR_DIRS).find("[" + name.shownDir + "]|"), std::string::npos)
                << name.label << ": " << Picked(IDC_SELDIR_DIRS);
            ChooseEntry(IDC_SELDIR_DIRS, "[" + name.shownDir + "]");
            EXPECT_EQ(dos::CurrentHostDir(), here + "/" + name.host) << name.label;
        });
        headless::Key(VK_ESCAPE);

        // cd by the shown name, then by the caption's lower-case spelling of it.
        Run("cd " + name.shownDir);
        headless::Then([=] {
            EXPECT_EQ(dos::CurrentHostDir(), here + "/" + name.host) << name.label;
            EXPECT_EQ(Caption().substr(0, place.size() + 1 + name.shownDir.size()),
                      Lower(place + "\\" + name.shownDir))
                << name.label;
        });
        Run("cd ..");
        Run("cd " + Lower(name.shownDir));
        headless::Then([=] { EXPECT_EQ(dos::CurrentHostDir(), here + "/" + name.host) << name.label; });
        Run("cd ..");

        // A host program gets the file's host name as its argument.
        Run("prog " + name.shownFile);
        headless::Then([=] {
            ASSERT_FALSE(headless::Programs().empty()) << name.label;
            EXPECT_EQ(headless::Programs().back().argv, (Strings{"prog", name.host + ".txt"})) << name.label;
        });

        // copy goes to the DOS window, which finds the file from what it was given.
        Run("copy " + name.shownFile + " copied.txt");
        headless::Then([=] {
            ASSERT_FALSE(headless::DosWindows().empty()) << name.label;
            RunDos(headless::DosWindows().back().target);
            EXPECT_EQ(drive.Read("r" + std::to_string(row) + "/copied.txt"), name.label) << name.label;
            // The DOS window lists the name as the terminal can show it, and takes it typed.
            const std::string listing = RunDos("dir /b");
            EXPECT_NE(listing.find(name.dosFile + "\n"), std::string::npos) << name.label << ":\n" << listing;
            RunDos("copy " + name.dosFile + " typed.txt");
            EXPECT_EQ(drive.Read("r" + std::to_string(row) + "/typed.txt"), name.label) << name.label;
            // A host program it starts gets the host name for the name the program showed.
            RunDos("keeparg " + codepage::HostText(name.shownFile));
            EXPECT_EQ(drive.Read("arg.out"), name.host + ".txt") << name.label;
        });

        // With Wait on, the same goes through the batch file the DOS window is handed.
        headless::Click(IDC_WAIT);
        Run("copy " + name.shownFile + " waited.txt");
        headless::Click(IDC_WAIT);
        headless::Then([=] {
            ASSERT_FALSE(headless::DosWindows().empty()) << name.label;
            const platform::DosWindowStart& start = headless::DosWindows().back();
            ASSERT_TRUE(start.batchTaken) << name.label;
            Transcript console;
            vdos::Session session;
            session.console = &console;
            session.takenBatch = &start.batchText;
            vdos::RunFile(session, start.target, start.tail);
            EXPECT_EQ(drive.Read("r" + std::to_string(row) + "/waited.txt"), name.label) << name.label << "\n"
                                                                                           << console.output;
        });

        // A dropped file arrives by its shown name.
        headless::Then([=] {
            SetDlgItemText(mainDialog, IDC_COMMAND, "");
            headless::Drop(mainDialog, {here + "/" + name.host + ".txt"});
        });
        headless::Then([=] { EXPECT_EQ(Text(IDC_COMMAND), place + "\\" + name.shownFile) << name.label; });

        // md makes what was typed; ren and del act on the named entries, nothing else.
        Run("md x" + name.shownDir);
        Run("ren " + name.shownDir + " moved");
        Run("del " + name.shownFile);
        headless::Then([=] {
            const Strings left = HostEntries(here);
            EXPECT_TRUE(Holds(left, "moved")) << name.label;
            EXPECT_FALSE(Holds(left, name.host)) << name.label;
            EXPECT_FALSE(Holds(left, name.host + ".txt")) << name.label;
            EXPECT_EQ(left.size(), 5u) << name.label;  // moved, x..., copied.txt, typed.txt, waited.txt
            Strings made = left;
            made.erase(std::remove(made.begin(), made.end(), "moved"), made.end());
            EXPECT_TRUE(AllValidUtf8(made)) << name.label;
        });
    }
    RunProgram();
    EXPECT_EQ(errorTitle[0], '\0') << "a command failed: " << errorTitle;
}

// Two host names that differ only in case are both listed, and each is reached by its own
// spelling; any other spelling finds the first by byte order.
TEST_F(HostNamesTest, CaseTwinsAreBothReachable) {
    drive.MakeDir("Proj");
    drive.MakeDir("proj");
    const std::string root = drive.path();
    headless::Click(IDC_DIRS);
    headless::Then([] {
        const std::string listed = Picked(IDC_SELDIR_DIRS);
        EXPECT_NE(listed.find("[Proj]|"), std::string::npos) << listed;
        EXPECT_NE(listed.find("[proj]|"), std::string::npos) << listed;
    });
    headless::Key(VK_ESCAPE);
    const struct {
        const char* typed;
        const char* reached;
    } cases[] = {{"Proj", "Proj"}, {"proj", "proj"}, {"PROJ", "Proj"}};
    for (const auto& c : cases) {
        Run(std::string("cd \\") + c.typed);
        headless::Then([=] { EXPECT_EQ(dos::CurrentHostDir(), root + "/" + c.reached) << c.typed; });
    }
    RunProgram();
}

}  // namespace
