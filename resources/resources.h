// The program's resources: its dialog templates and its icon.
#ifndef VINTO_RESOURCES_RESOURCES_H
#define VINTO_RESOURCES_RESOURCES_H

#include "platform/user/resource.h"

// The table the platform searches by name: the five dialog templates declared below and the one
// icon, each array's count taken from its size.
extern const platform::ResourceTable programResources;
extern const platform::DialogTemplate mainDialogTemplate;
extern const platform::DialogTemplate selDirDialogTemplate;
extern const platform::DialogTemplate helpDialogTemplate;
extern const platform::DialogTemplate alarmDialogTemplate;
extern const platform::DialogTemplate historyDialogTemplate;
// The table's only icon.
extern const platform::IconResource vintoIcon;

#endif
