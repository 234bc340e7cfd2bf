// The headless backend: nothing is shown and nothing is started; the clock moves only when
// the test script says, input comes from the script, and everything is recorded.
#include "platform/headless/headless.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <map>
#include <memory>

namespace headless {

namespace {

// The key code of a character that comes from an input method rather than a key of its own.
constexpr WORD VK_PROCESSKEY = 0xE5;

// One entry of the script; its kind says which field counts: event for INPUT, milliseconds for
// ADVANCE and JUMP, step for STEP.
struct ScriptItem {
    enum Kind { INPUT, ADVANCE, JUMP, STEP } kind = INPUT;
    platform::InputEvent event;
    uint32_t milliseconds = 0;
    std::function<void()> step;
};

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
long long DaysFromCivil(int year, int month, int day) {
    // Counts the year from March, so the leap day falls at its end; January and February belong to
    // the year before (February 2000 counts in 1999).
    year -= month <= 2;
    // 146097 days make 400 Gregorian years; subtracting 399 first makes the division round down
    // for negative years.
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(year - era * 400);
    // Day of the year counted from March 1: March 1 gives (153 * 0 + 2) / 5 + 0 = 0, January 1
    // gives (153 * 10 + 2) / 5 = 306.
    const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Worked for 1970-01-01: year becomes 1969, era 4, yoe 369, doy 306, doe 134685 + 92 - 3 + 306
    // = 135080; 4 * 146097 + 135080 = 719468, so the result is 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The backend tests drive: its clock moves only through script items and Pause, input comes only
// from the script, and every call, message and started program is kept in a log the accessor
// functions below return.
class HeadlessBackend : public platform::Backend {
public:
    uint32_t ticks = 0;
    // Seconds since 1970-01-01 at tick 0; LocalTime reads wallBase + ticks / 1000.
    long long wallBase = DaysFromCivil(2026, 6, 15) * 86400 + 10 * 3600;  // seconds, at tick 0
    std::deque<ScriptItem> script;
    // What a step queues comes right after it, before the items already waiting.
    bool inStep = false;
    std::deque<ScriptItem> queuedByStep;
    UINT tasks = 2;
    // When set, it gives StartProgram's answer instead of startResult.
    std::function<UINT(const platform::ProgramStart&)> spawner;
    UINT startResult = 33;
    std::function<void(const std::string&)> starved;
    std::vector<RECT> monitors;  // empty: the default screen

    std::vector<platform::MessageRecord> messages;
    std::vector<platform::CallRecord> calls;
    std::vector<platform::ProgramStart> programs;
    std::vector<platform::DosWindowStart> dosWindows;
    // One entry per shown top-level window, replaced whole on each sync and dropped on destroy.
    std::map<HWND, platform::TopLevelState> topLevels;

    uint32_t Ticks() override { return ticks; }

    void LocalTime(DOSDATE* date, DOSTIME* time) override {
        const long long seconds = wallBase + ticks / 1000;
        long long days = seconds / 86400;
        long long rest = seconds % 86400;
        // Civil date from days since 1970-01-01.
        long long z = days + 719468;
        // The inverse of DaysFromCivil: splits the day count into 400-year eras counted from March
        // of year 0.
        const long long era = (z >= 0 ? z : z - 146096) / 146097;
        const unsigned doe = static_cast<unsigned>(z - era * 146097);
        // Year within the era, taking out the leap days that 4-, 100- and 400-year boundaries add.
        const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        const unsigned mp = (5 * doy + 2) / 153;
        const unsigned d = doy - (153 * mp + 2) / 5 + 1;
        const unsigned m = mp < 10 ? mp + 3 : mp - 9;
        const long long y = static_cast<long long>(yoe) + era * 400 + (m <= 2);
        if (date) {
            date->year = static_cast<WORD>(y);
            date->month = static_cast<BYTE>(m);
            date->day = static_cast<BYTE>(d);
            // With Sunday as 0: day 0 gives (0 + 11) % 7 = 4, a Thursday; adding 11 keeps the
            // result positive when days is negative.
            date->dayOfWeek = static_cast<BYTE>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
        }
        if (time) {
            time->hour = static_cast<BYTE>(rest / 3600);
            time->minute = static_cast<BYTE>(rest / 60 % 60);
            time->second = static_cast<BYTE>(rest % 60);
            // The milliseconds below the whole second: ticks 12345 gives 345 ms, so 34 hundredths.
            time->hundredths = static_cast<BYTE>(ticks % 1000 / 10);
        }
    }

    // The logged time is the clock after the pause.
    void Pause(uint32_t milliseconds) override {
        ticks += milliseconds;
        calls.push_back({"Pause", std::to_string(milliseconds), 0, ticks});
    }

    platform::WaitResult WaitInput(uint32_t timeoutMs, platform::InputEvent* event) override {
        for (;;) {
            if (script.empty()) {
                // A poll (timeout 0) just finds nothing; a real wait on an empty script could
                // never end, so it reports STARVED.
                return timeoutMs == 0 ? platform::WaitResult::TIMEOUT : platform::WaitResult::STARVED;
            }
            ScriptItem& item = script.front();
            if (item.kind == ScriptItem::INPUT) {
                *event = item.event;
                script.pop_front();
                return platform::WaitResult::EVENT;
            }
            // Steps and clock moves wait until the program has nothing else to do.
            if (timeoutMs == 0) return platform::WaitResult::TIMEOUT;
            // The step is moved out and popped before it runs, so items it pushes go to
            // queuedByStep and not behind the front item.
            if (item.kind == ScriptItem::STEP) {
                std::function<void()> step = std::move(item.step);
                script.pop_front();
                inStep = true;
                step();
                inStep = false;
                // Puts what the step queued at the front, ahead of the items that were already
                // waiting, keeping its order.
                script.insert(script.begin(), queuedByStep.begin(), queuedByStep.end());
                queuedByStep.clear();
                // The step may have given the program work: let it look before waiting again.
                return platform::WaitResult::TIMEOUT;
            }
            // A JUMP is always taken whole. An ADVANCE is taken whole only when it fits in the
            // wait; otherwise the clock moves by the timeout and the rest stays queued, so a timer
            // due sooner fires first. ADVANCE 500 with timeout 200 adds 200 and leaves 300.
            if (item.kind == ScriptItem::JUMP || item.milliseconds <= timeoutMs) {
                ticks += item.milliseconds;
                script.pop_front();
            } else {
                ticks += timeoutMs;
                item.milliseconds -= timeoutMs;
            }
            return platform::WaitResult::TIMEOUT;
        }
    }

    void SyncTopLevel(const platform::TopLevelState& state) override { topLevels[state.window] = state; }
    void DestroyTopLevel(HWND window) override { topLevels.erase(window); }
    void Invalidate(HWND) override {}

    void Beep() override { calls.push_back({"MessageBeep", "", 0, ticks}); }

    // The request is logged before the spawner runs, so it shows in Programs() even when the
    // spawner fails.
    UINT StartProgram(const platform::ProgramStart& request) override {
        programs.push_back(request);
        if (spawner) return spawner(request);
        return startResult;
    }

    UINT StartDosWindow(const platform::DosWindowStart& request) override {
        dosWindows.push_back(request);
        return startResult;
    }

    UINT CountTasks() override { return tasks; }
    // An empty list means the base class's default screen.
    std::vector<RECT> Monitors() override { return monitors.empty() ? Backend::Monitors() : monitors; }

    void RecordMessage(const platform::MessageRecord& record) override { messages.push_back(record); }
    void RecordCall(const platform::CallRecord& record) override { calls.push_back(record); }

    // Without a handler installed through OnStarved, a starved wait ends the test process.
    void ReportStarved(const std::string& what) override {
        if (starved) {
            starved(what);
            return;
        }
        std::fprintf(stderr, "headless: %s\n", what.c_str());
        std::abort();
    }
};

// The one backend; Install replaces it, dropping the old script, logs and settings.
std::unique_ptr<HeadlessBackend> current;

// Every accessor installs a backend on first use, so tests need not call Install first.
HeadlessBackend& Current() {
    if (!current) Install();
    return *current;
}

// During a step, items go to queuedByStep, which WaitInput puts at the script's front once the
// step returns.
void Push(ScriptItem item) {
    HeadlessBackend& backend = Current();
    (backend.inStep ? backend.queuedByStep : backend.script).push_back(std::move(item));
}

void PushInput(const platform::InputEvent& event) {
    ScriptItem item;
    item.kind = ScriptItem::INPUT;
    item.event = event;
    Push(std::move(item));
}

// The virtual key that types a character on a US keyboard, and whether Shift is down.
WORD KeyForChar(unsigned char ch, bool* shift) {
    *shift = false;
    // Letters share one key code: 'a' and 'A' both give 'A', the capital with Shift.
    if (ch >= 'a' && ch <= 'z') return static_cast<WORD>(ch - 'a' + 'A');
    if (ch >= 'A' && ch <= 'Z') {
        *shift = true;
        return ch;
    }
    if (ch >= '0' && ch <= '9') return ch;
    switch (ch) {
    case ' ': return VK_SPACE;
    case '\r': case '\n': return VK_RETURN;
    case '\t': return VK_TAB;
    case ';': return VK_OEM_1;
    case ':': *shift = true; return VK_OEM_1;
    case '=': return VK_OEM_PLUS;
    case ',': return VK_OEM_COMMA;
    case '-': return VK_OEM_MINUS;
    case '_': *shift = true; return VK_OEM_MINUS;
    case '.': return VK_OEM_PERIOD;
    case '/': return VK_OEM_2;
    case '\\': return VK_OEM_5;
    case '|': *shift = true; return VK_OEM_5;
    case '*': *shift = true; return '8';
    case '?': *shift = true; return VK_OEM_2;
    case '"': *shift = true; return VK_OEM_7;
    case '\'': return VK_OEM_7;
    // Characters such as '!' have no entry here; Type still sends the character itself in ch.
    default: return VK_PROCESSKEY;  // a character no key types directly
    }
}

}  // namespace

void Install() {
    current = std::make_unique<HeadlessBackend>();
    platform::InstallBackend(current.get());
}

void KeyDown(WORD vk, uint8_t modifiers, bool repeat) {
    platform::InputEvent event;
    event.kind = platform::InputEvent::KEY_DOWN;
    event.vk = vk;
    event.modifiers = modifiers;
    event.repeat = repeat;
    PushInput(event);
}

void KeyUp(WORD vk, uint8_t modifiers) {
    platform::InputEvent event;
    event.kind = platform::InputEvent::KEY_UP;
    event.vk = vk;
    event.modifiers = modifiers;
    PushInput(event);
}

// Keys that type a control character carry it in ch. With Alt, a letter or digit key carries its
// lowercase character: Alt + 'F' gives 'f'. The key-up event has no character.
void Key(WORD vk, uint8_t modifiers) {
    platform::InputEvent down;
    down.kind = platform::InputEvent::KEY_DOWN;
    down.vk = vk;
    down.modifiers = modifiers;
    if (vk == VK_RETURN) down.ch = '\r';
    if (vk == VK_ESCAPE) down.ch = 27;
    if (vk == VK_BACK) down.ch = 8;
    if (vk == VK_TAB) down.ch = '\t';
    if (vk == VK_SPACE) down.ch = ' ';
    if ((modifiers & platform::MOD_ALT) && vk >= '0' && vk <= 'Z') {
        down.ch = static_cast<uint8_t>(vk >= 'A' ? vk - 'A' + 'a' : vk);
    }
    PushInput(down);
    KeyUp(vk, modifiers);
}

// Each character becomes a key-down carrying the character and a key-up with the same key and
// modifiers.
void Type(const std::string& text) {
    for (unsigned char ch : text) {
        bool shift = false;
        platform::InputEvent down;
        down.kind = platform::InputEvent::KEY_DOWN;
        down.vk = KeyForChar(ch, &shift);
        down.ch = ch;
        down.modifiers = shift ? platform::MOD_SHIFT : platform::MOD_NONE;
        PushInput(down);
        KeyUp(down.vk, down.modifiers);
    }
}

void Click(INT controlId) {
    platform::InputEvent event;
    event.kind = platform::InputEvent::CLICK_CONTROL;
    event.controlId = controlId;
    PushInput(event);
}

static void PushMouse(platform::InputEvent::Kind kind, POINT screen) {
    platform::InputEvent event;
    event.kind = kind;
    event.point = screen;
    PushInput(event);
}

void MouseDown(POINT screen) { PushMouse(platform::InputEvent::MOUSE_DOWN, screen); }
void MouseUp(POINT screen) { PushMouse(platform::InputEvent::MOUSE_UP, screen); }
// Sends down, up, double-click, up: the second press arrives as MOUSE_DBLCLK instead of
// MOUSE_DOWN.
void DoubleClick(POINT screen) {
    MouseDown(screen);
    MouseUp(screen);
    PushMouse(platform::InputEvent::MOUSE_DBLCLK, screen);
    MouseUp(screen);
}

void Drop(HWND window, const std::vector<std::string>& hostPaths, POINT screen) {
    platform::InputEvent event;
    event.kind = platform::InputEvent::DROP_FILES;
    event.window = window;
    event.files = hostPaths;
    event.point = screen;
    PushInput(event);
}

void Event(const platform::InputEvent& event) { PushInput(event); }

// Taken only when the program would otherwise wait; see WaitInput.
void AdvanceClock(uint32_t milliseconds) {
    ScriptItem item;
    item.kind = ScriptItem::ADVANCE;
    item.milliseconds = milliseconds;
    Push(std::move(item));
}

void JumpClock(uint32_t milliseconds) {
    ScriptItem item;
    item.kind = ScriptItem::JUMP;
    item.milliseconds = milliseconds;
    Push(std::move(item));
}

// The step runs when the program waits with a timeout other than 0 and this item is at the front.
void Then(std::function<void()> step) {
    ScriptItem item;
    item.kind = ScriptItem::STEP;
    item.step = std::move(step);
    Push(std::move(item));
}

bool ScriptEmpty() { return Current().script.empty(); }

void SetTasks(UINT count) { Current().tasks = count; }

// Subtracts the seconds already elapsed, so LocalTime reads the given time at the current tick:
// with ticks at 5000, wallBase becomes the given time minus 5 seconds.
void SetWallClock(int year, int month, int day, int hour, int minute, int second) {
    HeadlessBackend& backend = Current();
    const long long seconds = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    backend.wallBase = seconds - backend.ticks / 1000;
}

void SetSpawner(std::function<UINT(const platform::ProgramStart&)> spawner) {
    Current().spawner = std::move(spawner);
}
void SetStartResult(UINT result) { Current().startResult = result; }
void SetMonitors(const std::vector<RECT>& monitors) { Current().monitors = monitors; }
void OnStarved(std::function<void(const std::string&)> handler) { Current().starved = std::move(handler); }

uint32_t Now() { return Current().ticks; }
const std::vector<platform::MessageRecord>& Messages() { return Current().messages; }
const std::vector<platform::CallRecord>& Calls() { return Current().calls; }

// Returns copies, in the order they were logged.
std::vector<platform::CallRecord> CallsNamed(const std::string& call) {
    std::vector<platform::CallRecord> named;
    for (const platform::CallRecord& record : Current().calls) {
        if (record.call == call) named.push_back(record);
    }
    return named;
}

// Read from the call log, so ClearLogs empties this list too.
std::vector<DWORD> Beeps() {
    std::vector<DWORD> times;
    for (const platform::CallRecord& record : Current().calls) {
        if (record.call == "MessageBeep") times.push_back(record.time);
    }
    return times;
}

const std::vector<platform::ProgramStart>& Programs() { return Current().programs; }
const std::vector<platform::DosWindowStart>& DosWindows() { return Current().dosWindows; }

// The pointer stays valid only until the next sync or destroy of that window.
const platform::TopLevelState* TopLevel(HWND window) {
    auto found = Current().topLevels.find(window);
    return found == Current().topLevels.end() ? nullptr : &found->second;
}

// Leaves the script, the clock, the top-level windows and the settings as they are.
void ClearLogs() {
    HeadlessBackend& backend = Current();
    backend.messages.clear();
    backend.calls.clear();
    backend.programs.clear();
    backend.dosWindows.clear();
}

}  // namespace headless

// Installs a fresh backend each time it is called, replacing any earlier one.
platform::Backend* platform::CreateBackend() {
    headless::Install();
    return &headless::Current();
}
