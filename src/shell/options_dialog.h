// The options dialog's logic, shared by the Win32 dialog procedure and the POSIX
// stand-in: the two announcement switches and what each command does to them.
#pragma once

#include "platform/dialog_commands.h"

// 1: the copilot calls V1, Vr, V2 during take-off (check box 1001).
extern int takeoffAnnounce;
// 1: the cabin attendant speaks a message after landing (check box 1002).
extern int landingAnnounce;

// HandleDialogCommand (platform/dialog_commands.h) is implemented here: each command's
// effect on the two switches.
