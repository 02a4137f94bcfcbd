// Feeds arbitrary values to the reader of the shell's application-button
// registrations, which any program may write: a "Name" and an "Icon" of any
// type, size and content, with or without the marker. The reader must keep
// its outputs terminated inside their buffers, and the icon file it gives
// must be the icon text up to its first comma.
//
// Input: one byte of flags (bit 0: Name is a string, bit 1: Icon is a string,
// bit 2: the marker is present, bit 3: Name is missing, bit 4: Icon is
// missing), one byte that splits the rest, then Name's bytes and Icon's bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzDevice.h"
#include "config/RegistryText.h"
#include "config/ShellButtons.h"

namespace {

constexpr WCHAR kGuard = 0x5A5A;
const wchar_t kKey[] = L"SOFTWARE\\Microsoft\\Shell\\Keys\\40C5";

void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "shell button reader: %s\n", what);
    std::abort();
}

bool TerminatedInside(const WCHAR* text) {
    for (int i = 0; i < SHELL_TEXT_CHARS; ++i)
        if (text[i] == 0) return true;
    return false;
}

void SetValue(HKEY key, const wchar_t* name, bool missing, bool text, const std::string& bytes) {
    if (missing) {
        RegDeleteValueW(key, name);
        return;
    }
    RegSetValueExW(key, name, 0, text ? REG_SZ : REG_BINARY, reinterpret_cast<const BYTE*>(bytes.data()),
                   static_cast<DWORD>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzProcess fuzz("shellbutton");
    if (size < 2) return 0;
    uint8_t flags = data[0];
    size_t split = 2 + (size - 2) * data[1] / 255;
    std::string name(reinterpret_cast<const char*>(data) + 2, split - 2);
    std::string icon(reinterpret_cast<const char*>(data) + split, size - split);
    fuzz.Run([&] {
        HKEY key = nullptr;
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, kKey);
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
            ERROR_SUCCESS)
            return;
        SetValue(key, L"Name", (flags & 8) != 0, (flags & 1) != 0, name);
        SetValue(key, L"Icon", (flags & 16) != 0, (flags & 2) != 0, icon);
        if (flags & 4) {
            DWORD marker = 0;
            RegSetValueExW(key, L"MorvikFlags", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&marker), sizeof marker);
        }
        RegCloseKey(key);

        WCHAR nameOut[SHELL_TEXT_CHARS + 1], fileOut[SHELL_TEXT_CHARS + 1];
        nameOut[SHELL_TEXT_CHARS] = kGuard;
        fileOut[SHELL_TEXT_CHARS] = kGuard;
        DWORD marker = 1;
        WORD number = 0;
        ShellButtonState state = ReadShellButton(0x40C5, nameOut, &marker, fileOut, &number);
        Check(state == ((flags & 4) != 0 ? SHELL_BUTTON_OWN : SHELL_BUTTON_SYSTEM), "wrong state");
        Check(nameOut[SHELL_TEXT_CHARS] == kGuard && fileOut[SHELL_TEXT_CHARS] == kGuard, "wrote past a buffer");
        Check(TerminatedInside(nameOut) && TerminatedInside(fileOut), "left a text unterminated");
        // The icon file is what stands before the icon text's first comma.
        if ((flags & 0x12) == 0x02) {
            WCHAR text[SHELL_TEXT_CHARS];
            DecodeRegistryText(reinterpret_cast<const BYTE*>(icon.data()), static_cast<DWORD>(icon.size()), text,
                               SHELL_TEXT_CHARS);
            std::wstring whole(text), file(fileOut);
            std::wstring before = whole.substr(0, whole.find(L','));
            // Cut only by its buffer, and then before a whole character.
            bool cut = before.size() > file.size() && file.size() + 2 >= SHELL_TEXT_CHARS - 1;
            Check(before.compare(0, file.size(), file) == 0, "the icon file is not the start of the icon text");
            Check(file.size() == before.size() || cut, "the icon file does not end at the first comma");
        }
    });
    return 0;
}
