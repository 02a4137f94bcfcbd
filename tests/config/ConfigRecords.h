// Configuration records as the file gives them back, for the tests and the
// fuzz target: a written record must read back with no difference.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "config/ButtonConfig.h"

namespace config_records {

struct Slot {
    int kind = BuiltIn;
    int code = 0;
    std::wstring path, args;
    bool operator==(const Slot&) const = default;
};

inline std::wstring TextOf(const WCHAR* text) { return text == nullptr ? std::wstring() : std::wstring(text); }

// What the file keeps of a slot: one that starts no program and has code 0 is
// empty, a kind without a letter of its own is a built-in, and a missing text
// is the same as an empty one.
inline Slot Kept(const ActionSlot& slot) {
    Slot kept;
    if (slot.kind == Program) return Slot{Program, slot.code, TextOf(slot.programPath), TextOf(slot.programArgs)};
    if (slot.code == 0) return kept;
    kept.kind = slot.kind == Keystroke || slot.kind == Inert ? slot.kind : static_cast<int>(BuiltIn);
    kept.code = slot.code;
    return kept;
}

inline std::string Printable(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char escape[16];
            std::snprintf(escape, sizeof escape, "\\x{%x}", static_cast<unsigned>(c));
            out += escape;
        }
    }
    return out;
}

inline std::string Describe(const Slot& slot) {
    char head[48];
    std::snprintf(head, sizeof head, "kind %d code %04x", slot.kind, slot.code);
    if (slot.kind != Program) return head;
    return std::string(head) + " path \"" + Printable(slot.path) + "\" args \"" + Printable(slot.args) + "\"";
}

// The first difference between two records, or empty when they read alike.
// Exec ids count: after a write both sides carry the ids of the file.
inline std::string Difference(const ButtonConfig& a, const ButtonConfig& b) {
    struct Number {
        const char* name;
        int a, b;
    } numbers[] = {
        {"Language", a.Language, b.Language},          {"VOptions", a.VOptions, b.VOptions},
        {"Options", a.Options, b.Options},             {"Orientation", a.Orientation, b.Orientation},
        {"ChargeSensor", a.ChargeSensor, b.ChargeSensor}, {"CriticalCharge", a.CriticalCharge, b.CriticalCharge},
        {"Temp0C", a.Temp0C, b.Temp0C},                {"Temp100C", a.Temp100C, b.Temp100C},
        {"TempScale", a.TempScale, b.TempScale},       {"keyCount", a.keyCount, b.keyCount},
    };
    for (const Number& n : numbers)
        if (n.a != n.b) return std::string(n.name) + ": " + std::to_string(n.a) + " vs " + std::to_string(n.b);
    for (int k = 0; k < a.keyCount; ++k) {
        std::string key = "keys[" + std::to_string(k) + "]";
        if (a.keys[k].keyCode != b.keys[k].keyCode) return key + ".keyCode";
        for (int s = 0; s < SLOT_COUNT; ++s) {
            Slot x = Kept(a.keys[k].slots[s]), y = Kept(b.keys[k].slots[s]);
            if (!(x == y)) return key + ".slots[" + std::to_string(s) + "]: " + Describe(x) + " vs " + Describe(y);
        }
    }
    // The menu keeps its used slots in order; free ones fall away.
    auto menu = [](const ButtonConfig& config) {
        std::vector<Slot> used;
        for (const ActionSlot& slot : config.MenuActions)
            if (slot.kind == Program || slot.code != 0) used.push_back(Kept(slot));
        return used;
    };
    std::vector<Slot> menuA = menu(a), menuB = menu(b);
    for (size_t m = 0; m < menuA.size() || m < menuB.size(); ++m) {
        std::string x = m < menuA.size() ? Describe(menuA[m]) : "none", y = m < menuB.size() ? Describe(menuB[m]) : "none";
        if (x != y) return "menu entry " + std::to_string(m) + ": " + x + " vs " + y;
    }
    auto exceptions = [](const ButtonConfig& config) {
        std::vector<std::wstring> kept;
        for (const WCHAR* text : config.tmExceptions)
            if (text != nullptr) kept.push_back(text);
        return kept;
    };
    std::vector<std::wstring> exceptionsA = exceptions(a), exceptionsB = exceptions(b);
    for (size_t t = 0; t < exceptionsA.size() || t < exceptionsB.size(); ++t) {
        std::string x = t < exceptionsA.size() ? "\"" + Printable(exceptionsA[t]) + "\"" : "none";
        std::string y = t < exceptionsB.size() ? "\"" + Printable(exceptionsB[t]) + "\"" : "none";
        if (x != y) return "exception " + std::to_string(t) + ": " + x + " vs " + y;
    }
    return "";
}

}  // namespace config_records
