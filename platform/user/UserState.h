// The user subsystem's share of the device: window classes, windows, message
// queues, timers, hot keys, the keyboard state and open message boxes.
//
// Window geometry is kept simple: a window's rectangle is stored in the
// coordinates of its parent's client area (screen coordinates for top-level
// windows). The client area is the window rectangle without its frame: a
// border of SM_CXBORDER pixels on each side for WS_BORDER or WS_DLGFRAME,
// SM_CXEDGE more for WS_EX_CLIENTEDGE, and a caption of SM_CYCAPTION pixels
// at the top when the style has the whole of WS_CAPTION (user/UserInternal.h).
//
// Other parts of the stand-in (dialogs, controls, GDI) reach windows through
// the functions at the end of this file.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MorvikPlatform.h"
#include "kernel/Scheduler.h"

namespace sim {

class Device;
struct Process;
struct Thread;

namespace user {
struct DialogRecord;   // user/dialogs/DialogRecord.h
struct ControlRecord;  // user/controls/Control.h
}  // namespace user

struct WindowClass {
    std::wstring name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int classExtraBytes = 0;
    int windowExtraBytes = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    Process* process = nullptr;  // null: a class of the system, usable by every process
    int windows = 0;             // live windows of the class
    bool unregistered = false;
};

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> windowClass;
    Thread* thread = nullptr;    // null: the stand-in's own desktop window
    Process* process = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    WNDPROC proc = nullptr;
    LONG userData = 0;
    LONG id = 0;                 // GWL_ID (the HMENU argument of a child window)
    HMENU menu = nullptr;
    HINSTANCE instance = nullptr;
    std::vector<BYTE> extra;     // the class's cbWndExtra bytes
    std::wstring text;
    HWND parent = nullptr;       // child windows only
    HWND owner = nullptr;        // owned top-level windows only
    std::vector<HWND> children;  // z-order, top first (a new child goes to the bottom)
    RECT rect{};                 // parent's client coordinates (screen for top-level windows)
    bool invalid = false;        // has an update region
    bool erase = false;
    bool frameInvalid = false;   // the frame is to be painted (WM_NCPAINT in BeginPaint)
    std::vector<RECT> update;    // the update region: disjoint rectangles, client coordinates (user/Painting.cpp)
    bool destroying = false;
    HICON icons[2] = {};         // WM_SETICON's, by ICON_SMALL and ICON_BIG (user/WindowIcons.cpp)
    int paints = 0;              // BeginPaint calls: how often the window was repainted
    // A window other windows show through (a group box): it is cut from no
    // other window's visible region, paints only where it draws, is painted
    // again when its parent is, and the pen passes through it.
    bool transparent = false;
    std::shared_ptr<user::DialogRecord> dialog;    // a window the dialog manager made
    // A control of the system's classes, or another window of the device's
    // own that tells the texts it shows (a menu, the menu bar, the task bar).
    std::shared_ptr<user::ControlRecord> control;
};

struct Timer {
    HWND window = nullptr;       // null: a thread timer
    UINT_PTR id = 0;
    UINT elapseMs = 0;
    TIMERPROC proc = nullptr;
    Ms next = 0;                 // due when next <= now; at most one WM_TIMER is pending
    Process* process = nullptr;
};

struct ParamCopy;  // what a receiver in another process reads in place of the sender's memory
struct MenuTable;  // menus and the tracked pop-up (user/MenuState.h)

struct SentMessage {
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::shared_ptr<ParamCopy> copy;
    Thread* sender = nullptr;    // null: nobody waits for the result
    LRESULT result = 0;
    bool done = false;
    // A barrier in the receiver's queue: what is queued behind it waits until
    // this message (sent to another thread) has run.
    std::shared_ptr<SentMessage> after;
};

// A key or pen message with the key state of the moment it happened.
struct InputMessage {
    MSG message{};
    std::array<BYTE, 256> keys{};
};

// The message queue and input state of one thread. A thread has one from its
// first call that needs it (a message function, a window, a timer, a hot key).
struct ThreadUserState {
    virtual ~ThreadUserState() = default;
    Thread* thread = nullptr;
    std::deque<MSG> posted;
    std::deque<InputMessage> input;
    // The key state as the input this thread has taken says it is
    // (GetKeyState, TranslateMessage), whatever the keyboard does later.
    std::array<BYTE, 256> keys{};
    std::deque<std::shared_ptr<SentMessage>> sent;  // sent to this thread, not yet run
    std::vector<std::shared_ptr<SentMessage>> running;  // being run now (nested sends)
    bool quit = false;
    int quitCode = 0;
    HWND active = nullptr;
    HWND focus = nullptr;
    std::vector<Timer> timers;
    int invalidWindows = 0;      // windows of the thread with an update region
    bool waitingForMessages = false;  // in GetMessageW, a modal loop or the like
    bool waitingForReply = false;     // in SendMessageW to another thread
    DWORD messageTime = 0;
    POINT messagePos{};
    int openBoxes = 0;
};

struct HotKey {
    HWND window = nullptr;       // null: posted to the thread
    Thread* thread = nullptr;
    Process* process = nullptr;
    int id = 0;
    UINT modifiers = 0;          // as registered, MOD_KEYUP and MOD_HOLD included
    UINT virtualKey = 0;
    UINT Combination() const { return (modifiers & 0x000Fu) << 8 | (virtualKey & 0xFFu); }
};

// Where a message box's parts lie: the size of its window, and its icon,
// text and buttons in its client area (below the caption, within the border).
struct MessageBoxLayout {
    SIZE size{};
    RECT icon{};                 // empty without an icon
    RECT text{};
    std::vector<RECT> buttons;   // in the order of MessageBoxState::buttons
};

struct MessageBoxState {
    Thread* thread = nullptr;
    UINT type = 0;
    std::wstring caption;
    std::wstring text;
    std::vector<int> buttons;    // the answers, left to right
    HWND window = nullptr;       // the box's own window while it is open
    HICON icon = nullptr;
    MessageBoxLayout layout;
    int answer = 0;              // 0 while open
};

// What a process holds or left behind when one of its threads ended.
struct UserAccount {
    int windows = 0, classes = 0, timers = 0, hotKeys = 0;
};

struct UserState {
    virtual ~UserState() = default;
    std::map<uintptr_t, std::shared_ptr<Window>> windows;   // by handle value
    std::vector<HWND> topLevel;                             // z-order, top first; topmost ones lead
    std::vector<std::shared_ptr<WindowClass>> classes;
    HWND systemDesktop = nullptr;
    uintptr_t nextWindow = 0x00010010;
    ATOM nextAtom = 0xC000;
    UINT_PTR nextThreadTimer = 0x7FF00001;
    HWND foreground = nullptr;
    HWND capture = nullptr;
    std::vector<HotKey> hotKeys;
    BYTE keys[256] = {};         // 0x80 down, 0x01 toggled
    struct Pressed {
        bool asHotKey = false;
        HWND window = nullptr;
        int id = 0;
    };
    Pressed pressed[256];
    std::map<int, Scheduler::EventId> repeats;  // key repeat events of held buttons
    POINT lastPoint{};
    bool penDown = false;        // the pen touches the screen
    // The last touch of the pen that could begin a double tap (user/Pen.cpp).
    struct Touch {
        HWND window = nullptr;
        POINT point{};
        Ms time = 0;
    };
    Touch lastTouch;
    std::vector<std::shared_ptr<MessageBoxState>> boxes;  // open, newest last
    std::deque<int> queuedAnswers;
    std::map<const Process*, UserAccount> abandoned;      // left behind by ended threads
    std::vector<HWND> foregroundWatchers;  // repainted when the foreground changes (user/Painting.h)
    std::vector<WNDPROC> procCookies;  // what GWL_WNDPROC values stand for
    std::shared_ptr<MenuTable> menus;  // made on first use
};

namespace user {

constexpr size_t kPostedQueueLimit = 10000;

UserState& State();
Window* FindWindowRecord(HWND window);          // null when not a live window
ThreadUserState& QueueOf(Thread& thread);
// Registers a class every process can use (the stand-in's controls).
ATOM RegisterSystemClass(const WNDCLASSW& windowClass);
// Calls a window's procedure on the calling thread (which must own it).
LRESULT CallProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Delivers a message without waiting for it: directly when the calling thread
// owns the window, else queued as a sent message whose result nobody reads
// (returned, so that later messages can be queued behind it; null otherwise).
std::shared_ptr<SentMessage> SendNotify(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Posts without journaling (the stand-in's own messages). False when full.
bool PostInternal(Thread& thread, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Makes the thread run if it waits for messages.
void Wake(ThreadUserState& queue, bool sentMessage);
// Client area of a window in its own client coordinates, and its origin on the screen.
RECT ClientRect(const Window& window);
POINT ClientOrigin(const Window& window);
// Journal text of a message number ("WM_TIMER", else hexadecimal).
std::string MessageName(UINT message);
// "window=<class> title=<Quote>".
std::string DescribeWindow(HWND window);
// "<class>/<Quote of title>", or "none" for no live window.
std::string WindowLabel(HWND window);
// Registers a class of the system's, usable by every process, unless it is there already.
void EnsureSystemClass(const wchar_t* name, WNDPROC proc);

}  // namespace user
}  // namespace sim
