// Steps the files of the user subsystem share among themselves.
#pragma once

#include "user/UserState.h"

namespace sim::user {

int ScreenWidth();
// A window's frame: the border (WS_BORDER, WS_DLGFRAME), the client edge
// inside it (WS_EX_CLIENTEDGE) and the caption band below the top border
// (the whole of WS_CAPTION), and what they take from each side.
struct Frame {
    int border = 0, edge = 0, caption = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return left == 0 && top == 0; }
};
Frame FrameOf(const Window& window);
Frame FrameOf(DWORD style, DWORD exStyle);
int ScreenHeight();
HWND TopLevelOf(HWND window);
bool CanActivate(const Window& window);
bool IsDescendant(HWND ancestor, HWND window);
// A procedure's stand-in in a 32-bit window long (GWL_WNDPROC, DWL_DLGPROC), and back.
LONG CookieOf(WNDPROC proc);
WNDPROC ProcFromCookie(uintptr_t value);
void CreateSystemDesktop(Device& device);
// The class "Dialog" of the dialog manager (user/dialogs/DefDlgProc.cpp).
void RegisterDialogClass();
// Frees a window and what hangs on it without messages (its thread ended).
void FreeSilently(HWND window, bool abandoned);
void FreeClassesOf(Process& process, int* count);

// Z-order (ZOrder.cpp). Every change of the top-level order keeps each owned
// window above its owner.
std::vector<HWND>& SiblingsOf(Window& window);
std::vector<HWND> OwnedWindows(HWND owner);     // in z-order, top first
void LinkTop(Window& window);                   // top of its band
void LinkBottom(Window& window);
void LinkAfter(Window& window, HWND after);     // the top when `after` is no sibling
void UnlinkFromOrder(Window& window);
void MakeTopmost(Window& window, bool topmost);  // and to the top of the band

// Activation and focus (Focus.cpp). These work from any context: windows of
// other threads hear of the change through queued sent messages.
void MakeForeground(HWND topLevel);
void ActivateInThread(ThreadUserState& queue, HWND window, HWND other);
void ActivateNext(HWND leaving);
// Returns the last message it queued for another thread, if any.
std::shared_ptr<SentMessage> SetFocusOf(ThreadUserState& queue, HWND window);
void DeactivateForDestroy(HWND window);
void OnWindowGone(Window& window);

// Messages and timers (Message.cpp).
void RunSentMessages(ThreadUserState& queue);
// Makes what is sent to a thread from now on run only after `first` (a
// message sent to another thread) has run: the calling thread, when it is
// that thread, waits for it here, serving what is sent to it meanwhile;
// another thread meets a barrier in its queue.
void QueueBehind(ThreadUserState& queue, const std::shared_ptr<SentMessage>& first);
struct Filter {
    HWND window = nullptr;
    bool threadOnly = false;
    UINT first = 0, last = 0;
};
bool TakeMessage(ThreadUserState& queue, const Filter& filter, bool remove, MSG* message);
// Blocks until something is there for the thread to take, a timer of its
// is due, or the running time reaches `until`.
void WaitForMessages(ThreadUserState& queue, Ms until = kNever);
void ReleaseWindowTimers(HWND window);

// Parameters that point into the sender (PointerParams.cpp).
std::string ParamsText(UINT message, WPARAM wParam, LPARAM lParam);  // "wParam=... lParam=..." for the journal
bool OnlySent(UINT message);  // copied between processes by the system, so never posted
// The receiver's copy of what the parameters point to, with the parameters
// turned to it; null when the message carries nothing to copy.
std::shared_ptr<ParamCopy> CopyForReceiver(UINT message, WPARAM* wParam, LPARAM* lParam);
void CopyBack(const ParamCopy& copy, UINT message, WPARAM wParam, LPARAM senderLParam, LRESULT result);

// Hot keys and input (Input.cpp).
void ReleaseWindowHotKeys(HWND window, const char* why);
void KeyEvent(Device& device, BYTE virtualKey, bool down, bool repeat);
// Queues an input message (a key's, the pen's) for the window's thread, with the key state of now.
void PostInput(Window& window, UINT message, WPARAM wParam, LPARAM lParam);

void PaintChanged(Window& window, bool invalid);

// Journal lines of top-level windows (WindowJournal.cpp): `kind` is
// window-shown, window-hidden, window-foreground, window-moved or
// window-destroyed; child windows write nothing.
void JournalWindow(const Window& window, const char* kind);
std::string WindowText(const Window& window);  // class="..." title="..." process=... rect=x,y,w,h

// DefWindowProcW's WM_NCPAINT: the border, client edge and caption (NonClient.cpp).
void PaintFrame(Window& window);

// DefWindowProcW's WM_GETICON and WM_SETICON (WindowIcons.cpp).
LRESULT WindowIconMessage(Window& window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace sim::user
