// Local memory and the device's 8-bit text conversions. The ANSI code page is
// the profile's ([device] ansi_codepage, 1252 by default); 1252 is the one
// modelled, with its table for 0x80 to 0x9F.
#include <cstdlib>
#include <cstring>

#include "sim/Device.h"

namespace sim {
namespace {
// Indexed by the byte minus 0x80: byte 0x80 takes entry 0, which is 0x20AC. The 32 entries all
// differ, so each byte survives the way to a wide character and back.
const wchar_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

wchar_t FromAnsi(unsigned char c) { return c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : static_cast<wchar_t>(c); }

// The reverse of FromAnsi. 0x2019 is entry 18 and gives 0x80 + 18 = 0x92; 0x0082 is in neither the
// direct ranges nor the table and gives -1. The result is an int so that -1 stays apart from byte
// 0xFF.
int ToAnsi(wchar_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c) return 0x80 + i;
    return -1;
}

bool CodePageModelled(UINT codePage) {
    if (codePage == CP_ACP || codePage == CP_OEMCP || codePage == 1252) {
        // Even an explicit 1252 depends on the profile: with another ansi_codepage the request is
        // noted as unmodelled and the conversion fails.
        long long ansi = Dev().profile.Int("device", "ansi_codepage", 1252);
        if (ansi == 1252) return true;
    }
    Dev().NoteUnmodelled("code page", std::to_string(codePage));
    return false;
}
}  // namespace
}  // namespace sim

HLOCAL WINAPI LocalAlloc(UINT flags, UINT bytes) {
    // A request for no bytes still takes one, so a null pointer from the allocator means a lack of
    // memory and nothing else.
    void* memory = (flags & LMEM_ZEROINIT) ? std::calloc(1, bytes == 0 ? 1 : bytes) : std::malloc(bytes == 0 ? 1 : bytes);
    if (memory == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The size recorded is the one asked for, 0 included. A block taken while no process is
    // current is in no heap, so ReleaseHeap does not reach it and only LocalFree gives it back.
    if (sim::Process* process = sim::Dev().CurrentProcess()) process->heap.emplace(memory, bytes);
    return memory;
}

HLOCAL WINAPI LocalFree(HLOCAL memory) {
    if (memory == nullptr) return nullptr;
    sim::Process* process = sim::Dev().CurrentProcess();
    if (process == nullptr) {
        // Freed from the host side (a test): take it out of whichever heap holds it.
        for (auto& [id, owner] : sim::Dev().processes) owner->heap.erase(memory);
    } else if (process->heap.erase(memory) == 0) {
        // Not a block of this process's heap: the device would fail the call.
        sim::Dev().NoteUnmodelled("LocalFree", "of memory the process did not allocate");
        // Handing the block back instead of null tells the caller that it was not freed.
        return memory;
    }
    std::free(memory);
    return nullptr;
}

namespace sim {
// Frees what the process did not free itself. Clearing the map afterwards keeps a second call from
// freeing the same blocks again.
void ReleaseHeap(Process& process) {
    for (auto& [memory, bytes] : process.heap) std::free(memory);
    process.heap.clear();
}
}  // namespace sim

int WINAPI MultiByteToWideChar(UINT codePage, DWORD, LPCSTR multiByte, int multiByteCount, LPWSTR wide,
                               int wideCount) {
    if (multiByte == nullptr || !sim::CodePageModelled(codePage)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A negative count means zero-terminated text, and the terminator is converted and counted
    // too: "ab" gives 3. With an explicit count just that many bytes are converted and no
    // terminator is added.
    int length = multiByteCount < 0 ? static_cast<int>(std::strlen(multiByte)) + 1 : multiByteCount;
    // A query for the size: nothing is written. It has to come before the next check, which would
    // take a count of 0 for a buffer that is too small.
    if (wideCount == 0) return length;
    if (wideCount < length) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // The cast matters where char is signed: a byte from 0x80 up would otherwise turn negative
    // before it reaches the table lookup.
    for (int i = 0; i < length; ++i) wide[i] = sim::FromAnsi(static_cast<unsigned char>(multiByte[i]));
    return length;
}

int WINAPI WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR wide, int wideCount, LPSTR multiByte,
                               int multiByteCount, LPCSTR defaultChar, LPBOOL usedDefaultChar) {
    if (wide == nullptr || !sim::CodePageModelled(codePage)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int length = wideCount;
    if (length < 0) {
        length = 0;
        while (wide[length] != 0) ++length;
        ++length;
    }
    // Cleared before the size query returns, so a query reports FALSE even for text that would
    // need the default character.
    if (usedDefaultChar != nullptr) *usedDefaultChar = FALSE;
    if (multiByteCount == 0) return length;
    if (multiByteCount < length) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    for (int i = 0; i < length; ++i) {
        int c = sim::ToAnsi(wide[i]);
        // Just the first byte of defaultChar is used. One byte for each wide character is what
        // keeps the length worked out above right.
        if (c < 0) {
            c = defaultChar != nullptr ? static_cast<unsigned char>(*defaultChar) : '?';
            if (usedDefaultChar != nullptr) *usedDefaultChar = TRUE;
        }
        multiByte[i] = static_cast<char>(c);
    }
    return length;
}
