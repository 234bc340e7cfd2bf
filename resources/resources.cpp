// The table through which the platform finds the program's dialogs and icon by name.
#include "resources/resources.h"

namespace {

const platform::DialogTemplate* const dialogs[] = {
    &mainDialogTemplate,
    &selDirDialogTemplate,
    &helpDialogTemplate,
    &alarmDialogTemplate,
    &historyDialogTemplate,
};

const platform::IconResource* const icons[] = {
    &vintoIcon,
};

}  // namespace

const platform::ResourceTable programResources = {
    dialogs,
    static_cast<INT>(sizeof dialogs / sizeof dialogs[0]),
    icons,
    static_cast<INT>(sizeof icons / sizeof icons[0]),
};
