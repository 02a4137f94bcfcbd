// Message boxes. A box is a modal dialog: MessageBoxW makes the box's window
// (MessageBoxWindow.cpp), which disables the owner, and runs the dialog's
// modal loop on the calling thread until the box is answered, by its keys,
// its buttons or the scripted person, so the thread's timers, hot keys and
// sent messages keep reaching its windows meanwhile. Then the owner is
// enabled again before the box goes, so that the activation returns to it.
#include <algorithm>

#include "sim/Device.h"
#include "sim/Text.h"
#include "user/MessageBoxWindow.h"
#include "user/dialogs/DialogRecord.h"
#include "user/UserInternal.h"
#include "user/UserState.h"

namespace sim::user {

namespace {

std::string AnswerName(int answer) {
    switch (answer) {
    case IDOK:
        return "IDOK";
    case IDCANCEL:
        return "IDCANCEL";
    case IDABORT:
        return "IDABORT";
    case IDRETRY:
        return "IDRETRY";
    case IDIGNORE:
        return "IDIGNORE";
    case IDYES:
        return "IDYES";
    case IDNO:
        return "IDNO";
    default:
        return std::to_string(answer);
    }
}

struct OpenBox {
    UserState& state;
    std::shared_ptr<MessageBoxState> box;
    ~OpenBox() {
        auto& boxes = state.boxes;
        boxes.erase(std::remove(boxes.begin(), boxes.end(), box), boxes.end());
    }
};

}  // namespace

std::vector<int> ButtonsOf(UINT type) {
    switch (type & 0x0Fu) {
    case MB_OK:
        return {IDOK};
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {};
    }
}

bool Answer(Device& device, MessageBoxState& box, int answer) {
    if (std::find(box.buttons.begin(), box.buttons.end(), answer) == box.buttons.end()) {
        device.NoteUnmodelled("MessageBoxW", "answer " + AnswerName(answer) + " is not a button of the box " +
                                                 Quote(box.caption) + " (type " + Hex(box.type, 8) + ")");
        return false;
    }
    box.answer = answer;
    if (box.window != nullptr) EndDialogOf(box.window, answer);
    return true;
}

void PersonAnswer(Device& device, int answer) {
    UserState& state = *device.user;
    for (auto it = state.boxes.rbegin(); it != state.boxes.rend(); ++it)
        if ((*it)->answer == 0) {
            Answer(device, **it, answer);
            return;
        }
    state.queuedAnswers.push_back(answer);
}

int OpenMessageBoxes(const Device& device) {
    if (!device.user) return 0;
    int open = 0;
    for (auto& box : device.user->boxes)
        if (box->answer == 0) ++open;
    return open;
}

}  // namespace sim::user

using sim::Dev;
using sim::Window;
using sim::user::FindWindowRecord;

int WINAPI MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    sim::Device& device = Dev();
    sim::UserState& state = sim::user::State();
    Window* ownerWindow = owner == nullptr ? nullptr : FindWindowRecord(owner);
    std::string ownerText = ownerWindow == nullptr
                                ? "none"
                                : sim::Narrow(ownerWindow->windowClass->name) + "/" + sim::Quote(ownerWindow->text);
    std::wstring captionText = caption == nullptr ? L"Error" : caption;
    device.Log("message-box", "owner=" + ownerText + " caption=" + sim::Quote(captionText) + " text=" +
                                  sim::Quote(sim::WideOf(text)) + " flags=" + sim::Hex(type, 8));
    if (sim::user::ButtonsOf(type).empty()) device.NoteUnmodelled("MessageBoxW", "buttons " + sim::Hex(type & 0x0F));

    auto box = std::make_shared<sim::MessageBoxState>();
    box->thread = device.CurrentThread();
    box->type = type;
    box->caption = captionText;
    box->text = sim::WideOf(text);
    box->buttons = sim::user::ButtonsOf(type);
    state.boxes.push_back(box);
    sim::user::OpenBox open{state, box};
    HWND ownerTop = ownerWindow == nullptr ? nullptr : sim::user::TopLevelOf(owner);
    HWND window = sim::user::CreateMessageBoxWindow(*box, ownerTop);
    bool answered = false;
    if (window != nullptr) {
        // Shown before a queued answer takes it, as a box the person answers at once.
        ShowWindow(window, SW_SHOW);
        if (!state.queuedAnswers.empty()) {
            int queued = state.queuedAnswers.front();
            state.queuedAnswers.pop_front();
            sim::user::Answer(device, *box, queued);
        }
        INT_PTR result = 0;
        sim::user::RunModalDialog(window, &result);
        answered = box->answer != 0;
    }
    box->window = nullptr;
    box->icon = nullptr;  // the system's icon, shared: never destroyed
    int answer = answered ? box->answer : 0;
    device.Log("message-box-answer",
               "answer=" + (answered ? sim::user::AnswerName(answer) : std::string("none")) + " caption=" +
                   sim::Quote(captionText));
    return answer;
}
