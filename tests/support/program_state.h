// The program's own state back to a program that has just started: nothing read from its
// files, no window, no history, nothing run. The one reset that every fixture and restart,
// the fuzz targets and the benches use; for whatever links the whole program (vinto_app).
// Header only, so that builds without the test framework take it as they are.
#ifndef VINTO_TESTS_PROGRAM_STATE_H
#define VINTO_TESTS_PROGRAM_STATE_H

#include "app/geometry.h"
#include "app/main_window.h"
#include "app/shared.h"
#include "history/ring.h"
#include "interp/execute.h"
#include "settings/settings.h"

namespace harness {

inline void ResetProgramState() {
    ResetSharedState();
    ResetGeometryState();
    ResetMainWindowState();
    ResetSettingsState();
    ResetExecuteState();
    ResetHistory();
}

}  // namespace harness

#endif
