// The program's start-up code: the backend, the program's resources, the single-copy lock,
// then WinMain, whose result is the exit code.
#include "platform/backend.h"
#include "platform/core.h"
#include "platform/instance.h"
#include "platform/win16.h"
#include "resources/resources.h"

int main() {
    static char noArguments[] = "";
    platform::InstallBackend(platform::CreateBackend());
    platform::RegisterResources(&programResources);
    const HINSTANCE previous = platform::AcquireInstanceLock(platform::InstanceLockPath()) ? 0 : 1;
    const HINSTANCE instance = 1;
    return WinMain(instance, previous, noArguments, SW_SHOWNORMAL);
}
