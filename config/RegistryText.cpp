/*
 * Converts between registry bytes, low byte first, and terminated wide text. Reading asks for the
 * value's size, fetches it whole into a temporary buffer and hands that to the decoder, which does
 * the cutting. Nothing is kept between calls.
 */
#include "config/RegistryText.h"

#include "config/WideText.h"

void DecodeRegistryText(const BYTE* bytes, DWORD size, WCHAR* text, int capacity) {
    if (capacity <= 0) return;
    int count = 0;
    bool cut = false;
    // An odd last byte is ignored: 5 bytes give at most two characters.
    for (DWORD i = 0; i + 1 < size; i += 2) {
        WCHAR unit = static_cast<WCHAR>(bytes[i] | (bytes[i + 1] << 8));
        if (unit == 0) break;
        // Reached only when a further character exists, so a text that just fits is not treated as
        // cut.
        if (count == capacity - 1) {
            cut = true;
            break;
        }
        text[count++] = unit;
    }
    text[count] = 0;
    if (cut) DropCutHalf(text);
}

DWORD EncodeRegistryText(const WCHAR* text, BYTE* bytes, DWORD capacity) {
    // The terminator counts: "AB" needs (2 + 1) * 2 = 6 bytes.
    DWORD needed = (static_cast<DWORD>(TextLength(text)) + 1) * 2;
    if (needed > capacity) return 0;
    for (DWORD i = 0; i < needed / 2; ++i) {
        WCHAR unit = text[i];
        bytes[2 * i] = static_cast<BYTE>(unit & 0xFF);
        bytes[2 * i + 1] = static_cast<BYTE>((unit >> 8) & 0xFF);
    }
    return needed;
}

bool ReadRegistryText(HKEY key, const WCHAR* valueName, WCHAR* text, int capacity) {
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueExW(key, valueName, NULL, &type, NULL, &size) != ERROR_SUCCESS || type != REG_SZ) return false;
    // The value may be longer than the caller keeps: it is read whole and cut.
    BYTE* bytes = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, size + 2));
    if (bytes == NULL) return false;
    DWORD read = size;
    // The type is queried again with the data, since the value may change between the two calls.
    LONG result = RegQueryValueExW(key, valueName, NULL, &type, bytes, &read);
    if (result == ERROR_SUCCESS && type == REG_SZ) DecodeRegistryText(bytes, read, text, capacity);
    LocalFree(bytes);
    return result == ERROR_SUCCESS && type == REG_SZ;
}
