// The modal loop of a dialog (and of a message box, which is one): the
// thread's messages run through IsDialogMessageW while the dialog lasts, so
// its timers, hot keys and the messages other threads send keep reaching the
// thread's windows. The loop leaves when the dialog is ended, destroyed, or
// a WM_QUIT comes, which it posts again so that the program's own loop ends
// too. The owner is enabled before the dialog goes, so that the activation
// returns to it.
#include "sim/Device.h"
#include "user/UserInternal.h"
#include "user/dialogs/DialogRecord.h"

namespace sim::user {

ModalEnd RunModalDialog(HWND dialog, INT_PTR* result) {
    Window* window = FindWindowRecord(dialog);
    if (window == nullptr || !window->dialog || window->thread == nullptr) return ModalEnd::Destroyed;
    std::shared_ptr<DialogRecord> record = window->dialog;
    ThreadUserState& queue = QueueOf(*window->thread);
    // Shown whatever its template's style says, unless WM_INITDIALOG ended it.
    if (!record->ended && !IsWindowVisible(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
    ModalEnd end = ModalEnd::Ended;
    Filter everything;
    while (!record->ended) {
        RunSentMessages(queue);
        if (record->ended) break;
        if (FindWindowRecord(dialog) == nullptr) {
            end = ModalEnd::Destroyed;
            break;
        }
        MSG message;
        if (!TakeMessage(queue, everything, true, &message)) {
            WaitForMessages(queue);
            continue;
        }
        queue.messageTime = message.time;
        queue.messagePos = message.pt;
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            end = ModalEnd::Quit;
            break;
        }
        if (!IsDialogMessageW(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    if (record->disabledOwner != nullptr && IsWindow(record->disabledOwner)) EnableWindow(record->disabledOwner, TRUE);
    record->disabledOwner = nullptr;
    if (FindWindowRecord(dialog) != nullptr) DestroyWindow(dialog);
    else if (end == ModalEnd::Ended && !record->ended) end = ModalEnd::Destroyed;
    *result = record->result;
    return end;
}

}  // namespace sim::user
