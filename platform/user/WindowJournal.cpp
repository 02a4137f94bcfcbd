// The journal's view of the windows a person can see: a top-level window
// shown, hidden, made the foreground window, moved or sized, and destroyed.
// Child windows (controls) stay out of it: they come and go with their
// parents and would drown the lines that matter. The stand-in's own desktop
// window, which no program made, stays out too.
#include "sim/Device.h"
#include "sim/Text.h"
#include "user/UserInternal.h"
#include "user/UserState.h"

namespace sim::user {

namespace {

bool Journaled(const Window& window) { return window.parent == nullptr && window.thread != nullptr; }

}  // namespace

std::string WindowText(const Window& window) {
    const RECT& rect = window.rect;
    return "class=" + Quote(window.windowClass->name) + " title=" + Quote(window.text) + " process=" +
           (window.process != nullptr ? window.process->label : std::string("none")) + " rect=" +
           std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right - rect.left) +
           "," + std::to_string(rect.bottom - rect.top);
}

void JournalWindow(const Window& window, const char* kind) {
    if (Journaled(window)) Dev().Log(kind, WindowText(window));
}

}  // namespace sim::user
