// vinto-dos has no window of its own: the platform's DOS layer, which it shares with the
// main program, logs a few calls and reads the clock through a backend, and here that
// backend shows nothing, starts nothing and keeps no logs.
#include <ctime>

#include "platform/backend.h"

namespace {

class TerminalBackend : public platform::Backend {
public:
    uint32_t Ticks() override {
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
    }

    void LocalTime(DOSDATE* date, DOSTIME* time) override {
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        struct tm local;
        localtime_r(&now.tv_sec, &local);
        if (date) {
            date->year = static_cast<WORD>(local.tm_year + 1900);
            date->month = static_cast<BYTE>(local.tm_mon + 1);
            date->day = static_cast<BYTE>(local.tm_mday);
            date->dayOfWeek = static_cast<BYTE>(local.tm_wday);
        }
        if (time) {
            time->hour = static_cast<BYTE>(local.tm_hour);
            time->minute = static_cast<BYTE>(local.tm_min);
            time->second = static_cast<BYTE>(local.tm_sec);
            time->hundredths = static_cast<BYTE>(now.tv_nsec / 10000000);
        }
    }

    void Pause(uint32_t milliseconds) override {
        struct timespec wait = {static_cast<time_t>(milliseconds / 1000),
                                static_cast<long>(milliseconds % 1000) * 1000000L};
        nanosleep(&wait, nullptr);
    }

    platform::WaitResult WaitInput(uint32_t, platform::InputEvent*) override {
        return platform::WaitResult::STARVED;
    }
    void SyncTopLevel(const platform::TopLevelState&) override {}
    void DestroyTopLevel(HWND) override {}
    void Invalidate(HWND) override {}
    void Beep() override {}
    UINT StartProgram(const platform::ProgramStart&) override { return 2; }
    UINT StartDosWindow(const platform::DosWindowStart&) override { return 2; }
    UINT CountTasks() override { return 1; }
};

}  // namespace

platform::Backend* platform::CreateBackend() {
    static TerminalBackend backend;
    return &backend;
}
