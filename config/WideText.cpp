/*
 * Copies, joins and compares zero-terminated wide texts in buffers the caller owns, without
 * allocating. A capacity counts the terminator too. The appending functions find their starting
 * point with TextLength, so the buffer must be terminated before the call; CopyWhole sees to that
 * itself before it hands over to AppendWhole.
 */
#include "config/WideText.h"

int TextLength(const WCHAR* text) {
    int length = 0;
    while (text[length] != 0) ++length;
    return length;
}

void CopyCount(WCHAR* target, const WCHAR* source, int count, int capacity) {
    if (capacity <= 0) return;
    // With count 5 and capacity 4, three units are copied and the zero goes to index 3. The source
    // is not searched for its end, so count must stay within it.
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

static bool IsFirstHalf(WCHAR c) { return c >= 0xD800 && c <= 0xDBFF; }

void DropCutHalf(WCHAR* text) {
    int length = TextLength(text);
    if (length > 0 && IsFirstHalf(text[length - 1])) text[length - 1] = 0;
}

void CopyWhole(WCHAR* target, const WCHAR* source, int capacity) {
    if (capacity <= 0) return;
    target[0] = 0;
    AppendWhole(target, capacity, source);
}

void AppendWhole(WCHAR* buffer, int capacity, const WCHAR* text) {
    int at = TextLength(buffer);
    while (*text != 0 && at < capacity - 1) buffer[at++] = *text++;
    if (capacity <= 0) return;
    // Only a pair cut by the limit loses its half; one that was already alone stays.
    if (*text != 0 && at > 0 && IsFirstHalf(buffer[at - 1])) --at;
    buffer[at] = 0;
}

WCHAR LowerAscii(WCHAR c) { return c >= L'A' && c <= L'Z' ? static_cast<WCHAR>(c - L'A' + L'a') : c; }

bool SameTextNoCase(const WCHAR* a, const WCHAR* b) {
    for (;; ++a, ++b) {
        if (LowerAscii(*a) != LowerAscii(*b)) return false;
        if (*a == 0) return true;
    }
}

WCHAR FoldLetter(WCHAR c) {
    if (c >= L'A' && c <= L'Z') return static_cast<WCHAR>(c + 0x20);
    // 0xD7 is the multiplication sign, which sits among the Latin-1 capitals but has no lower
    // case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<WCHAR>(c + 0x20);
    if (c >= 0x410 && c <= 0x42F) return static_cast<WCHAR>(c + 0x20);
    // These capitals lie 0x50 below their small letters: 0x401 becomes 0x451.
    if (c >= 0x400 && c <= 0x40F) return static_cast<WCHAR>(c + 0x50);
    return c;
}

int CompareTextNoCase(const WCHAR* a, const WCHAR* b) {
    for (;; ++a, ++b) {
        WCHAR x = FoldLetter(*a), y = FoldLetter(*b);
        if (x != y) return x < y ? -1 : 1;
        // Both texts end here together; a shorter one has already differed at its zero.
        if (x == 0) return 0;
    }
}
