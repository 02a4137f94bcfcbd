// The scripted person's commands that go by what the screen shows
// (user/ScreenTexts.h): tap-text, choose-menu, expect-text and
// expect-window, and beside them tap-and-hold, soft-key and type-text. A
// failure says what the screen shows instead, so that a person writing the
// scenario sees at once what to write. A Smartphone has no touch screen:
// there the person walks a menu with the keys, and a command that taps is
// refused.
#include <algorithm>
#include <cstdio>

#include "device/DeviceInfo.h"
#include "emulator/Scenario.h"
#include "shell/MenuBar.h"
#include "sim/Text.h"
#include "user/MenuState.h"
#include "user/Painting.h"
#include "user/ScreenTexts.h"
#include "user/UserInternal.h"

namespace emu {

namespace {

using sim::user::ScreenText;

std::string ClassOf(HWND handle) {
    sim::Window* window = sim::user::FindWindowRecord(handle);
    return window == nullptr ? std::string() : sim::Narrow(window->windowClass->name);
}

// "Dialog "Question"", for messages.
std::string WindowName(HWND handle) {
    sim::Window* window = sim::user::FindWindowRecord(handle);
    return window == nullptr ? "nothing" : ClassOf(handle) + " " + sim::Quote(window->text);
}

std::vector<ScreenText> Visible(const std::vector<ScreenText>& texts) {
    std::vector<ScreenText> visible;
    for (const ScreenText& text : texts)
        if (text.Visible()) visible.push_back(text);
    return visible;
}

// Filters through Visible first, so a screen that holds nothing but hidden texts reads as showing
// no text.
std::string Listing(const std::vector<ScreenText>& texts) {
    std::vector<ScreenText> visible = Visible(texts);
    if (visible.empty()) return "the screen shows no text";
    std::string list = "the screen shows ";
    for (size_t i = 0; i < visible.size(); ++i) list += (i ? ", " : "") + sim::user::Describe(visible[i]);
    return list;
}

// Counts from 1, the way a scenario gives the number to tap-text: the entry printed as 2 is
// matches[1] in TapText, which sorts the texts before it passes them here.
std::string Numbered(const std::vector<ScreenText>& texts) {
    std::string list;
    for (size_t i = 0; i < texts.size(); ++i)
        list += (i ? ", " : "") + std::to_string(i + 1) + ". " + sim::user::Describe(texts[i]);
    return list;
}

std::string At(POINT point) { return std::to_string(point.x) + "," + std::to_string(point.y); }

// Why a text that is there cannot be seen: what covers its middle, else
// that it lies out of sight (beyond its window or the screen).
std::string Hidden(sim::Device& device, const ScreenText& text) {
    POINT middle = {(text.rect.left + text.rect.right) / 2, (text.rect.top + text.rect.bottom) / 2};
    HWND seen = sim::user::WindowSeenAt(device, middle);
    // When nothing is seen at the middle, or what is seen is the text's own window, a descendant
    // or an ancestor of it, no foreign window covers it, so the text is reported as out of sight.
    if (seen == nullptr || seen == text.window || sim::user::IsDescendant(seen, text.window) ||
        sim::user::IsDescendant(text.window, seen))
        return sim::user::Describe(text) + " is out of sight";
    // Another top-level window over it is named as a whole, a control of its own window by itself.
    HWND top = sim::user::TopLevelOf(seen);
    return sim::user::Describe(text) + " is covered by " +
           WindowName(top == sim::user::TopLevelOf(text.window) ? seen : top);
}

// The first text `wanted` that is there but cannot be seen, and why, for a
// failure to find one that can.
std::string CoveredNote(sim::Device& device, const std::vector<ScreenText>& texts, const std::wstring& wanted) {
    // The comparison is exact and takes labels too. The note ends in "; " because the callers put
    // Listing straight after it, and it is empty when no such text exists.
    for (const ScreenText& text : texts)
        if (!text.Visible() && text.text == wanted) return Hidden(device, text) + "; ";
    return "";
}

// Reading order: from the top, then from the left.
void SortAsRead(std::vector<ScreenText>& texts) {
    // The sort is stable, so texts with the same tap point keep the order ScreenTexts gave them.
    // Tap points at (50,20), (10,40) and (10,20) come out as (10,20), (50,20), (10,40).
    std::stable_sort(texts.begin(), texts.end(), [](const ScreenText& a, const ScreenText& b) {
        POINT pa = a.TapPoint(), pb = b.TapPoint();
        return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
    });
}

const char* NoTouchScreen() {
    return "a Smartphone has no touch screen: its person uses the keys (soft-key, choose-menu, type-text)";
}

// Shown and not covered whole: a person can see some of it.
bool InSight(const sim::Window& window) {
    return IsWindowVisible(window.handle) && !sim::user::VisibleRegion(window, false).empty();
}

// Puts a window before its children, depth first, and leaves out handles without a record.
// ExpectWindow depends on that: it uses the records of the collected handles without testing them
// for null.
void CollectWindows(HWND handle, std::vector<HWND>* windows) {
    sim::Window* window = sim::user::FindWindowRecord(handle);
    if (window == nullptr) return;
    windows->push_back(handle);
    for (HWND child : window->children) CollectWindows(child, windows);
}

}  // namespace

// Gathers the visible texts that match, sorts them as read, and taps one only when the choice is
// clear: a single match, or the one the command's number picks. A failure leaves the screen
// untapped.
bool Runner::TapText(const Command& command, RunResult* result) {
    auto stop = [&](RunResult::Outcome outcome, const std::string& message) {
        result->outcome = outcome;
        result->message = "tap-text: " + message;
        return false;
    };
    // This is an Error, not a failed expectation: the command cannot work on this device, whatever
    // the screen shows.
    if (sim::device::IsSmartphone(device_)) return stop(RunResult::Outcome::Error, NoTouchScreen());
    std::wstring wanted = sim::Widen(command.text);
    std::vector<ScreenText> texts = sim::user::ScreenTexts(device_);
    std::vector<ScreenText> matches;
    // The text must match exactly, case included, while the window class is compared without case.
    // Labels are passed over here and looked at again below to explain a failure.
    for (const ScreenText& text : texts)
        if (text.Visible() && !text.label && text.text == wanted &&
            (command.className.empty() ||
             sim::SameNoCase(sim::Widen(ClassOf(text.window)), sim::Widen(command.className))))
            matches.push_back(text);
    SortAsRead(matches);
    std::string what = sim::Quote(wanted) + (command.className.empty() ? "" : " in " + command.className);
    auto failed = [&](const std::string& message) { return stop(RunResult::Outcome::ExpectationFailed, message); };
    if (matches.empty()) {
        for (const ScreenText& text : texts)
            if (text.Visible() && text.label && text.text == wanted)
                return failed(sim::user::Describe(text) + " is nothing to tap; " + Listing(texts));
        return failed("no text " + what + " to tap; " + CoveredNote(device_, texts, wanted) + Listing(texts));
    }
    // The parser accepts 1 to 9999, and 0 means that no number was given. With three matches,
    // number 4 stops here, which keeps the index below within the vector.
    if (command.number > static_cast<int64_t>(matches.size()))
        return failed("there is no text " + what + " number " + std::to_string(command.number) + ", only " +
                      Numbered(matches));
    if (command.number == 0 && matches.size() > 1)
        return failed(std::to_string(matches.size()) + " texts " + what + " can be seen: " + Numbered(matches) +
                      "; choose one with 'in CLASS' or its number");
    const ScreenText& chosen = matches[command.number == 0 ? 0 : static_cast<size_t>(command.number - 1)];
    if (!chosen.enabled) return failed(sim::user::Describe(chosen) + " is disabled: a tap on it does nothing");
    POINT point = chosen.TapPoint();
    // Journalled before the tap, so the person's line stands ahead of the lines the tap brings
    // about.
    device_.LogAs("person", "tap-text", sim::Quote(wanted) + " at=" + At(point) + " on=" + sim::user::Describe(chosen));
    device_.Tap(point.x, point.y);
    return true;
}

bool Runner::TapAndHold(const Command& command, RunResult* result) {
    if (sim::device::IsSmartphone(device_)) {
        result->outcome = RunResult::Outcome::Error;
        result->message = std::string("tap-and-hold: ") + NoTouchScreen();
        return false;
    }
    int x = static_cast<int>(command.number), y = static_cast<int>(command.number2);
    // The pen is up at this point of the scenario: PenProblem refuses the command at parsing while
    // an earlier pen-down is still open.
    device_.PenDown(x, y);
    // With no time between the two pen events this would be a plain tap.
    RunClock(command, command.holdMs);
    device_.PenUp(x, y);
    return true;
}

// Presses the device's own soft key where it has them, else taps the matching button of the menu
// bar in front. The side comes from the parser as 0 for left and 1 for right.
bool Runner::SoftKey(const Command& command, RunResult* result) {
    int side = static_cast<int>(command.number);
    const char* name = side == 0 ? "left" : "right";
    if (sim::device::HasSoftKeys(device_)) {
        device_.LogAs("person", "soft-key", std::string("key=") + name + " by=key");
        device_.Click(side == 0 ? VK_TSOFT1 : VK_TSOFT2);
        return true;
    }
    // A Pocket PC without the keys: its person taps the bar's button.
    RECT place{};
    if (!sim::shell::SoftKeyButtonPlace(device_, device_.user->foreground, side, &place)) {
        result->outcome = RunResult::Outcome::ExpectationFailed;
        HWND front = device_.user->foreground;
        result->message = std::string("soft-key: this device has no soft-key buttons, and ") +
                          (front == nullptr ? std::string("no window is in front")
                                            : WindowName(front) + " in front has no menu bar with a " + name + " button");
        return false;
    }
    POINT point = {(place.left + place.right) / 2, (place.top + place.bottom) / 2};
    device_.LogAs("person", "soft-key", std::string("key=") + name + " by=pen at=" + At(point));
    device_.Tap(point.x, point.y);
    return true;
}

// Goes one menu level per text, outermost first, and checks an item before choosing it. The first
// menu must be open already. Choices made on earlier levels are not undone when a later level
// fails.
bool Runner::ChooseMenu(const Command& command, RunResult* result) {
    auto failed = [&](const std::string& message) {
        result->outcome = RunResult::Outcome::ExpectationFailed;
        result->message = "choose-menu: " + message;
        return false;
    };
    bool byKeys = sim::device::IsSmartphone(device_);
    for (size_t level = 0; level < command.texts.size(); ++level) {
        std::wstring wanted = sim::Widen(command.texts[level]);
        // Read afresh on each level, because the choice made on the level before changed which
        // menus are open.
        std::vector<sim::user::ShownMenuItem> shown = sim::user::ShownMenuItems(device_);
        HWND window = nullptr;
        for (const auto& item : shown)
            if (item.level == static_cast<int>(level)) window = item.window;
        std::vector<ScreenText> texts = sim::user::ScreenTexts(device_);
        if (window == nullptr)
            return failed(level == 0 ? "no menu is open; " + Listing(texts)
                                     : sim::Quote(command.texts[level - 1]) + " opened no sub-menu");
        std::vector<ScreenText> items, matches;
        // Texts of other windows are left out, so the same words elsewhere on the screen neither
        // match nor count as duplicates.
        for (const ScreenText& text : texts)
            if (text.window == window) {
                items.push_back(text);
                if (text.text == wanted) matches.push_back(text);
            }
        std::string where = level == 0 ? "the open menu" : "the sub-menu of " + sim::Quote(command.texts[level - 1]);
        auto names = [&] {
            std::string list;
            for (const ScreenText& item : items) list += (list.empty() ? "" : ", ") + sim::Quote(item.text);
            return list;
        };
        if (matches.empty()) return failed(where + " has no item " + sim::Quote(wanted) + "; its items: " + names());
        if (matches.size() > 1)
            return failed(where + " has " + std::to_string(matches.size()) + " items " + sim::Quote(wanted));
        const ScreenText& chosen = matches.front();
        // Asked in key mode as well: an item that cannot be seen is refused no matter how it would
        // be chosen.
        if (!chosen.Visible()) return failed(Hidden(device_, chosen));
        if (!chosen.enabled) return failed(sim::Quote(wanted) + " is greyed: it cannot be chosen");
        bool opens = false;
        int highlighted = -1;
        // The chosen text comes from the screen and these items from the menu state; the item's
        // position ties the two together. The highlight stays -1 when no item of this window has
        // it.
        for (const auto& item : shown)
            if (item.window == window) {
                if (item.position == chosen.item) opens = item.popup;
                if (item.highlighted) highlighted = item.position;
            }
        // Tested before the choice, because choosing an item without a sub-menu would carry out
        // its command. For "File" then "Open", "File" must open a sub-menu, while "Open", being
        // last, is not asked.
        if (level + 1 < command.texts.size() && !opens)
            return failed(sim::Quote(wanted) + " opens no sub-menu, so " + sim::Quote(command.texts[level + 1]) +
                          " cannot follow it");
        if (byKeys) {
            // Down walks the items round, over the separators, to the one wanted.
            for (size_t step = 0; highlighted != chosen.item && step <= items.size(); ++step) {
                device_.TypeKey(VK_DOWN);
                // Forgotten before the menu is read again; otherwise an old position would pass
                // for the present one when nothing is highlighted any more.
                highlighted = -1;
                for (const auto& item : sim::user::ShownMenuItems(device_))
                    if (item.window == window && item.highlighted) highlighted = item.position;
            }
            device_.TypeKey(VK_RETURN);
            continue;
        }
        POINT point = chosen.TapPoint();
        device_.LogAs("person", "tap-text",
                      sim::Quote(wanted) + " at=" + At(point) + " on=" + sim::user::Describe(chosen));
        device_.Tap(point.x, point.y);
    }
    return true;
}

// When a character has no key, the device returns false and puts that character in missing. The
// message gives it as text and as a code, because some characters do not show in print.
bool Runner::TypeText(const Command& command, RunResult* result) {
    wchar_t missing = 0;
    if (device_.TypeText(sim::Widen(command.text), &missing)) return true;
    char code[16];
    // At least four hexadecimal digits, so é reads U+00E9; eight digits, the most a 32-bit value
    // needs, still fit in the buffer.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(missing));
    result->outcome = RunResult::Outcome::Error;
    result->message = "type-text: no key of the keyboard gives " + sim::Quote(std::wstring(1, missing)) + " (" + code +
                      "), so nothing was typed";
    return false;
}

bool Runner::ExpectText(const Command& command, RunResult* result) {
    std::wstring wanted = sim::Widen(command.text);
    // Labels count here, unlike in TapText: a person can read them though there is nothing to tap.
    auto found = [&] {
        for (const ScreenText& text : sim::user::ScreenTexts(device_))
            if (text.Visible() && text.text == wanted) return true;
        return false;
    };
    if (RunUntilFound(command, found, command.within)) return true;
    std::vector<ScreenText> texts = sim::user::ScreenTexts(device_);
    result->outcome = RunResult::Outcome::ExpectationFailed;
    result->message = "no text " + sim::Quote(wanted) + " can be seen" +
                      (command.within ? " (waited " + FormatDuration(command.within) + ")" : "") + "; " +
                      CoveredNote(device_, texts, wanted) + Listing(texts);
    return false;
}

// Looks at windows of every depth, controls as well as top-level ones. The class is compared
// without case, the title exactly and only when the command gives one.
bool Runner::ExpectWindow(const Command& command, RunResult* result) {
    std::wstring className = sim::Widen(command.className), title = sim::Widen(command.text);
    auto matching = [&] {
        std::vector<HWND> all, matches;
        for (HWND top : device_.user->topLevel) CollectWindows(top, &all);
        for (HWND handle : all) {
            sim::Window* window = sim::user::FindWindowRecord(handle);
            if (sim::SameNoCase(window->windowClass->name, className) && (!command.hasTitle || window->text == title))
                matches.push_back(handle);
        }
        return matches;
    };
    auto found = [&] {
        for (HWND handle : matching())
            if (InSight(*sim::user::FindWindowRecord(handle))) return true;
        return false;
    };
    if (RunUntilFound(command, found, command.within)) return true;
    std::string message = "no window " + command.className + (command.hasTitle ? " " + sim::Quote(title) : "") +
                          " can be seen" + (command.within ? " (waited " + FormatDuration(command.within) + ")" : "");
    std::vector<HWND> there = matching();
    if (!there.empty()) {
        sim::Window* window = sim::user::FindWindowRecord(there.front());
        // The search has just failed, so a match that IsWindowVisible accepts must have an empty
        // visible region, which is why it is called covered whole. Of several matches the first is
        // explained.
        message += IsWindowVisible(window->handle) ? "; " + WindowName(window->handle) + " is covered whole"
                                                   : "; " + WindowName(window->handle) + " is hidden";
    }
    std::string inSight;
    for (HWND top : device_.user->topLevel) {
        sim::Window* window = sim::user::FindWindowRecord(top);
        if (window != nullptr && InSight(*window)) inSight += (inSight.empty() ? "" : ", ") + WindowName(top);
    }
    message += "; the windows in sight: " + (inSight.empty() ? std::string("none") : inSight);
    result->outcome = RunResult::Outcome::ExpectationFailed;
    result->message = message;
    return false;
}

}  // namespace emu
