/*
 * Works a modal options dialog from a second thread, because the thread that opened it stays
 * inside the dialog's message loop until it closes. StartDialogDriver checks the scenario name,
 * copies the scenario into shared state and starts Drive, which waits for the dialog, plays the
 * scenario's clicks or checks and presses OK. Failed checks go through Fail, which prints a line
 * and adds to a running count. FinishDialogDriver waits for the thread and returns that count. The
 * calls come in pairs: Start before the call that opens the dialog, Finish after it and before the
 * next Start.
 */
#include "dialog_driver.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

// Written before the thread starts and read by it without a lock, so it must stay unchanged until
// FinishDialogDriver has waited for the thread.
static DialogScenario current;
static HANDLE driverThread = nullptr;
// Never reset, so a later FinishDialogDriver also counts the faults of earlier runs; the host
// relies on this by keeping only the last return value.
static int faults = 0;

static void Fail(const std::string& what) {
    std::printf("FAIL %s\n", what.c_str());
    std::fflush(stdout);
    ++faults;
}

static void Check(bool ok, const std::string& what) {
    if (!ok) Fail(what);
}

static const char kCaption[] = "TWKAGRVP 2.0 - More options";

// Waits up to about ten seconds for a dialog-class window with this caption.
static HWND WaitForDialog(const char* caption) {
    for (int i = 0; i < 200; ++i) {
        // A dialog is created and handles WM_INITDIALOG before it is shown, so visibility tells
        // that its items are ready. Message boxes share the class #32770, which lets the same
        // search find the error box.
        HWND window = FindWindowA("#32770", caption);
        if (window && IsWindowVisible(window)) return window;
        Sleep(50);
    }
    return nullptr;
}

static std::string WindowText(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

static std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// The item's rectangle in dialog units must be exactly the template's.
static void CheckPlace(HWND dialog, HWND item, const char* what, int x, int y, int w, int h) {
    // RECT holds edges, not sizes: OK at 131,55 sized 50x14 becomes 131,55-181,69 in dialog units,
    // which MapDialogRect turns into pixels for the dialog's font.
    RECT expected{x, y, x + w, y + h};
    MapDialogRect(dialog, &expected);
    RECT actual;
    GetWindowRect(item, &actual);
    // GetWindowRect gives screen coordinates; mapping both corners from the screen to the dialog
    // makes them comparable.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
    char text[200];
    std::snprintf(text, sizeof text, "%s at %ld,%ld-%ld,%ld, expected %ld,%ld-%ld,%ld", what,
                  actual.left, actual.top, actual.right, actual.bottom, expected.left,
                  expected.top, expected.right, expected.bottom);
    Check(std::memcmp(&expected, &actual, sizeof actual) == 0, text);
}

struct ItemCheck {
    int id;
    const char* className;
    const char* text;
    LONG kind;       // style & 0x1F for buttons (BS_*), style & SS_TYPEMASK for statics
    bool tabStop;
    int x, y, w, h;
};

static const ItemCheck kItems[] = {
    {1000, "Button", "OK", BS_DEFPUSHBUTTON, true, 131, 55, 50, 14},
    {1001, "Button", "copilot will say V1, Vr, V2 during takeoff", BS_AUTOCHECKBOX, true, 16, 15, 153, 8},
    {1002, "Button", "Stewardess will say after landing message", BS_AUTOCHECKBOX, true, 16, 28, 153, 8},
};

// The icon and the group box share one id, so GetDlgItem could not tell them apart; they are found
// by class and style instead. A field left null means no such child was found.
struct UnnumberedItems {
    HWND icon = nullptr;
    HWND group = nullptr;
};

static BOOL CALLBACK CollectUnnumbered(HWND child, LPARAM data) {
    auto* items = reinterpret_cast<UnnumberedItems*>(data);
    if (GetDlgCtrlID(child) != 0xFFFF) return TRUE;
    std::string name = ClassOf(child);
    LONG style = GetWindowLongA(child, GWL_STYLE);
    if (name == "Static" && (style & SS_TYPEMASK) == SS_ICON) items->icon = child;
    if (name == "Button" && (style & 0x1F) == BS_GROUPBOX) items->group = child;
    return TRUE;
}

static void InspectDialog(HWND dialog) {
    Check(WindowText(dialog) == kCaption, "caption");
    LONG style = GetWindowLongA(dialog, GWL_STYLE);
    Check((style & WS_POPUP) != 0, "dialog style WS_POPUP");
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so a plain nonzero test would also pass
    // with just one of them.
    Check((style & WS_CAPTION) == WS_CAPTION, "dialog style WS_CAPTION");
    Check((style & WS_SYSMENU) == 0, "dialog has no system menu");
    Check((style & DS_MODALFRAME) != 0, "dialog style DS_MODALFRAME");
    RECT client{0, 0, 186, 74};
    MapDialogRect(dialog, &client);
    RECT actual;
    GetClientRect(dialog, &actual);
    Check(actual.right == client.right && actual.bottom == client.bottom, "dialog size 186x74");
    for (const ItemCheck& item : kItems) {
        std::string id = "item " + std::to_string(item.id);
        HWND window = GetDlgItem(dialog, item.id);
        if (!window) {
            Fail(id + " missing");
            continue;
        }
        LONG itemStyle = GetWindowLongA(window, GWL_STYLE);
        Check(ClassOf(window) == item.className, id + " class " + ClassOf(window));
        Check(WindowText(window) == item.text, id + " text '" + WindowText(window) + "'");
        Check((itemStyle & 0x1F) == item.kind, id + " button kind");
        Check(((itemStyle & WS_TABSTOP) != 0) == item.tabStop, id + " tab stop");
        CheckPlace(dialog, window, id.c_str(), item.x, item.y, item.w, item.h);
        if (item.kind == BS_AUTOCHECKBOX)
            Check(SendMessageA(window, BM_GETCHECK, 0, 0) == BST_UNCHECKED, id + " starts unchecked");
    }
    UnnumberedItems items;
    EnumChildWindows(dialog, CollectUnnumbered, reinterpret_cast<LPARAM>(&items));
    if (items.icon) {
        // An icon static takes the size of its icon (32x32 pixels): only its place counts.
        RECT expected{5, 49, 25, 69};
        MapDialogRect(dialog, &expected);
        RECT actual;
        GetWindowRect(items.icon, &actual);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
        Check(actual.left == expected.left && actual.top == expected.top, "icon at 5,49");
        Check(SendMessageA(items.icon, STM_GETICON, 0, 0) != 0, "icon shows a picture");
    } else {
        Fail("icon item (-1, SS_ICON) missing");
    }
    if (items.group) {
        CheckPlace(dialog, items.group, "group box", 5, 3, 176, 40);
        Check(WindowText(items.group) == "Announces", "group box text");
    } else {
        Fail("group box item (-1) missing");
    }
}

// A click as the user makes it: the box toggles, then the dialog hears of it.
static void Click(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

static void PressOk(HWND dialog) { Click(dialog, 1000); }

// SendMessage returns only after the dialog's thread has handled the message, so the state read
// here already includes the clicks sent before.
static void CheckBox(HWND dialog, int id, bool checked, const char* when) {
    LRESULT state = SendMessageA(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0);
    Check(state == (checked ? BST_CHECKED : BST_UNCHECKED),
          "box " + std::to_string(id) + (checked ? " checked " : " unchecked ") + when);
}

// The keys are posted, not sent, so that they pass through the dialog's own message loop, where
// Escape is translated into a cancel command.
static void PressEscape(HWND dialog) {
    HWND focus = GetDlgItem(dialog, 1001);
    PostMessageA(focus, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    PostMessageA(focus, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    // Posting does not wait, so this gives the dialog's thread time to react before Drive looks
    // whether the window is still there.
    Sleep(700);
}

// The error box: a message box with caption "Error", the error icon and OK only.
static void HandleErrorBox() {
    HWND box = WaitForDialog("Error");
    if (!box) {
        Fail("no \"Error\" box appeared");
        return;
    }
    char text[1024] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    Check(current.errorText == text, std::string("error box text '") + text + "'");
    Check(GetDlgItem(box, IDOK) != nullptr, "error box has OK");
    Check(GetDlgItem(box, IDCANCEL) == nullptr, "error box has only OK");
    bool hasIcon = false;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (ClassOf(child) == "Static" && (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            hasIcon = true;
    Check(hasIcon, "error box shows an icon");
    std::printf("error box: %s\n", text);
    SendMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
}

// The names ok and error-box have no branch of their own and go straight to the OK button;
// error-box then also expects the message box.
static DWORD WINAPI Drive(LPVOID) {
    HWND dialog = WaitForDialog(kCaption);
    if (!dialog) {
        Fail("the options dialog did not appear");
        return 0;
    }
    std::printf("dialog found\n");
    const std::string& name = current.name;
    if (name == "inspect") {
        InspectDialog(dialog);
    } else if (name == "takeoff-once") {
        Click(dialog, 1001);
        CheckBox(dialog, 1001, true, "after one click");
    } else if (name == "takeoff-twice") {
        Click(dialog, 1001);
        Click(dialog, 1001);
        CheckBox(dialog, 1001, false, "after two clicks");
    } else if (name == "landing") {
        Click(dialog, 1002);
        CheckBox(dialog, 1002, true, "after one click");
    } else if (name == "both") {
        Click(dialog, 1001);
        Click(dialog, 1002);
        CheckBox(dialog, 1001, true, "after one click");
        CheckBox(dialog, 1002, true, "after one click");
    } else if (name == "escape") {
        PressEscape(dialog);
        bool open = IsWindow(dialog) && IsWindowVisible(dialog);
        std::printf("after Escape the dialog is %s\n", open ? "open" : "closed");
        if (!open) {
            Fail("Escape closed the dialog");
            return 0;
        }
    }
    // While the dialog is open the host's call cannot return, so a scenario that leaves it open
    // ends with OK.
    PressOk(dialog);
    if (name == "error-box") HandleErrorBox();
    return 0;
}

// An unknown name is refused before anything is changed or started. False also comes back when the
// thread cannot be created.
bool StartDialogDriver(const DialogScenario& scenario) {
    static const char* const kKnown[] = {"inspect", "takeoff-once", "takeoff-twice", "landing", "both",
                                         "escape", "error-box", "ok"};
    bool known = false;
    for (const char* name : kKnown) known = known || scenario.name == name;
    if (!known) return false;
    current = scenario;
    driverThread = CreateThread(nullptr, 0, Drive, nullptr, 0, nullptr);
    return driverThread != nullptr;
}

int FinishDialogDriver() {
    if (driverThread) {
        if (WaitForSingleObject(driverThread, 20000) != WAIT_OBJECT_0) Fail("dialog driver hung");
        CloseHandle(driverThread);
        // Cleared so that a second call does not wait on a closed handle; without a thread the
        // count is returned at once.
        driverThread = nullptr;
    }
    return faults;
}
