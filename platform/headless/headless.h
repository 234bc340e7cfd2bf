// The headless backend that tests drive: a virtual clock that moves only when the test
// says, a script of input, and recordings of messages, calls, beeps and started programs.
#ifndef VINTO_PLATFORM_HEADLESS_H
#define VINTO_PLATFORM_HEADLESS_H

#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace headless {

// Installs a fresh headless backend as the current one: clock at 0 ticks and the wall clock
// at 2026-06-15 (a Monday) 10:00:00, empty script and logs, 2 tasks, no spawning.
void Install();

// ---- The script: consumed in order as the program asks for input -------------------
// Input items are taken whenever the program looks for input; Then() callbacks and clock
// steps only when it would otherwise wait, so a check sees the program at rest. What a
// Then() step queues comes next, before the items that were already waiting.
void Key(WORD vk, uint8_t modifiers = platform::MOD_NONE);  // press and release
void KeyDown(WORD vk, uint8_t modifiers = platform::MOD_NONE, bool repeat = false);
void KeyUp(WORD vk, uint8_t modifiers = platform::MOD_NONE);
void Type(const std::string& text);  // each character as a key press that types it
void Click(INT controlId);           // a control of the active window, by id
void MouseDown(POINT screen);
void MouseUp(POINT screen);
void DoubleClick(POINT screen);
void Drop(HWND window, const std::vector<std::string>& hostPaths, POINT screen = {0, 0});
void Event(const platform::InputEvent& event);
// Moves the clock forward, stopping at every timer due on the way.
void AdvanceClock(uint32_t milliseconds);
// Moves the clock forward in one jump, as a machine waking from sleep.
void JumpClock(uint32_t milliseconds);
void Then(std::function<void()> step);
bool ScriptEmpty();

// ---- Settings of the simulated machine ---------------------------------------------
void SetTasks(UINT count);
void SetWallClock(int year, int month, int day, int hour, int minute, int second);
// Who really starts host programs (a benchmark passes platform::SpawnDetached); by default
// nobody: StartProgram only records.
void SetSpawner(std::function<UINT(const platform::ProgramStart&)> spawner);
// What StartProgram and StartDosWindow answer (33 by default).
void SetStartResult(UINT result);
// The monitors' areas, the primary first; by default one of 1024 x 768 at 0, 0.
void SetMonitors(const std::vector<RECT>& monitors);
// Called when a modal loop waits for input the script does not provide. The default
// prints the message and aborts the process.
void OnStarved(std::function<void(const std::string&)> handler);

// ---- What happened -----------------------------------------------------------------
uint32_t Now();
const std::vector<platform::MessageRecord>& Messages();
const std::vector<platform::CallRecord>& Calls();
// Only the calls whose name is `call`.
std::vector<platform::CallRecord> CallsNamed(const std::string& call);
std::vector<DWORD> Beeps();  // the tick of every beep
const std::vector<platform::ProgramStart>& Programs();
const std::vector<platform::DosWindowStart>& DosWindows();
const platform::TopLevelState* TopLevel(HWND window);
void ClearLogs();

}  // namespace headless

#endif
