// The options dialog's logic, shared by the Win32 dialog procedure and the POSIX
// stand-in: the two announcement switches and what each command does to them.
#pragma once

// 1: the copilot calls V1, Vr, V2 during take-off (check box 1001).
extern int takeoffAnnounce;
// 1: the cabin attendant speaks a message after landing (check box 1002).
extern int landingAnnounce;

constexpr int kDialogOk = 1000;
constexpr int kDialogTakeoffBox = 1001;
constexpr int kDialogLandingBox = 1002;

// WM_COMMAND for controlId; boxChecked is the box's state after the click (only read
// for the two boxes). Returns whether the command was handled (the dialog procedure's
// TRUE); sets *endDialog when the dialog is to end with result 0.
bool HandleDialogCommand(int controlId, bool boxChecked, bool* endDialog);
