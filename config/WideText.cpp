#include "config/WideText.h"

int TextLength(const WCHAR* text) {
    int length = 0;
    while (text[length] != 0) ++length;
    return length;
}

void CopyCount(WCHAR* target, const WCHAR* source, int count, int capacity) {
    if (capacity <= 0) return;
    if (count > capacity - 1) count = capacity - 1;
    for (int i = 0; i < count; ++i) target[i] = source[i];
    target[count < 0 ? 0 : count] = 0;
}

void CopyBounded(WCHAR* target, const WCHAR* source, int capacity) {
    int i = 0;
    for (; i < capacity - 1 && source[i] != 0; ++i) target[i] = source[i];
    if (capacity > 0) target[i] = 0;
}

void AppendBounded(WCHAR* buffer, int capacity, const WCHAR* text) {
    int at = TextLength(buffer);
    while (*text != 0 && at < capacity - 1) buffer[at++] = *text++;
    if (capacity > 0) buffer[at] = 0;
}

WCHAR LowerAscii(WCHAR c) { return c >= L'A' && c <= L'Z' ? static_cast<WCHAR>(c - L'A' + L'a') : c; }

bool SameTextNoCase(const WCHAR* a, const WCHAR* b) {
    for (;; ++a, ++b) {
        if (LowerAscii(*a) != LowerAscii(*b)) return false;
        if (*a == 0) return true;
    }
}
