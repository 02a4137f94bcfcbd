// Message boxes. A box is modal: MessageBoxW runs a message loop on the
// calling thread until the scripted person answers, so the thread's timers,
// hot keys and sent messages keep reaching its windows meanwhile; key and pen
// input for the thread's windows goes to the box and is dropped. The owner is
// disabled while the box is open.
#include <algorithm>

#include "sim/Device.h"
#include "sim/Text.h"
#include "user/UserInternal.h"
#include "user/UserState.h"

namespace sim::user {

namespace {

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

// Gives the box the answer when its buttons offer it; else it stays open.
bool Answer(Device& device, MessageBoxState& box, int answer) {
    std::vector<int> buttons = ButtonsOf(box.type);
    if (std::find(buttons.begin(), buttons.end(), answer) == buttons.end()) {
        device.NoteUnmodelled("MessageBoxW", "answer " + AnswerName(answer) + " is not a button of the box " +
                                                 Quote(box.caption) + " (type " + Hex(box.type, 8) + ")");
        return false;
    }
    box.answer = answer;
    if (box.thread != nullptr) device.scheduler.MakeReady(box.thread);
    return true;
}

bool IsInput(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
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
    sim::Thread* self = device.CurrentThread();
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
    box->thread = self;
    box->type = type;
    box->caption = captionText;
    state.boxes.push_back(box);
    sim::user::OpenBox open{state, box};
    if (!state.queuedAnswers.empty()) {
        int answer = state.queuedAnswers.front();
        state.queuedAnswers.pop_front();
        sim::user::Answer(device, *box, answer);
    }
    bool disabledOwner = false;
    if (ownerWindow != nullptr && IsWindowEnabled(owner)) {
        EnableWindow(owner, FALSE);
        disabledOwner = true;
    }

    sim::ThreadUserState& queue = sim::user::QueueOf(*self);
    bool quit = false;
    sim::user::Filter everything;
    while (box->answer == 0) {
        sim::user::RunSentMessages(queue);
        if (box->answer != 0) break;
        MSG message;
        if (sim::user::TakeMessage(queue, everything, true, &message)) {
            if (message.message == WM_QUIT) {
                // The box ends and hands the quit on to the thread's own loop.
                PostQuitMessage(static_cast<int>(message.wParam));
                quit = true;
                break;
            }
            if (!sim::user::IsInput(message.message)) DispatchMessageW(&message);
            continue;
        }
        sim::user::WaitForMessages(queue);
    }
    if (disabledOwner && FindWindowRecord(owner) != nullptr) EnableWindow(owner, TRUE);
    int answer = quit ? 0 : box->answer;
    device.Log("message-box-answer",
               "answer=" + (quit ? std::string("none") : sim::user::AnswerName(answer)) + " caption=" +
                   sim::Quote(captionText));
    return answer;
}
