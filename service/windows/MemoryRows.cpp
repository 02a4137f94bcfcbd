#include "service/windows/MemoryWindow.h"

#include <string.h>

#include "config/CheckedFormat.h"
#include "config/LanguageFile.h"
#include "config/WideText.h"
#include "resources/ResourceIds.h"

enum {
    STRING_FIGURE = 570,
    STRING_PROGRAM_MEMORY = 571,
    STRING_TOTAL = 572,
    STRING_USED = 573,
    STRING_FREE = 574,
    STRING_OBJECT_STORE = 575,
    STRING_NOT_READABLE = 576
};
enum { SHORTEST_CARD_NAME = 3, CARD_PATH_CHARS = MAX_PATH + 3 };

static const DWORD kCardAttributes = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY;

static ULONGLONG Kilobytes(ULONGLONG bytes) { return bytes >> 10; }

// A free figure above the total (a store that reports oddly) shows nothing used.
static ULONGLONG UsedBytes(ULONGLONG total, ULONGLONG free) { return free < total ? total - free : 0; }

// The memory icon is the window's for the whole opening; a card's icon
// belongs to its row.
static void ReleaseRowIcon(HICON icon) {
    if (icon != NULL && icon != MemoryWindow()->memoryIcon) DestroyIcon(icon);
}

void AddMemoryRow(WORD level, HICON icon, const WCHAR* label, const WCHAR* value) {
    MemoryWindowState* state = MemoryWindow();
    if (state->count >= MAX_MEMORY_ROWS) {
        // With no row to keep the icon it goes now.
        ReleaseRowIcon(icon);
        return;
    }
    MemoryRow* row = &state->rows[state->count];
    if (label == NULL) label = L"";
    if (value == NULL) value = L"";
    if (row->level != level) state->changed = true;
    row->level = level;
    if (row->icon != icon) ReleaseRowIcon(row->icon);
    row->icon = icon;
    if (!SameTextNoCase(row->label, label)) {
        state->changed = true;
        CopyBounded(row->label, label, MEMORY_LABEL_CHARS);
    }
    if (!SameTextNoCase(row->value, value)) {
        state->changed = true;
        CopyBounded(row->value, value, MEMORY_VALUE_CHARS);
    }
    ++state->count;
}

void AddFigureRow(WORD level, const WCHAR* label, ULONGLONG kilobytes) {
    WCHAR figure[MEMORY_VALUE_CHARS];
    FormatArg megabytes = RealArg(static_cast<double>(kilobytes) / 1024.0);
    FormatString(figure, MEMORY_VALUE_CHARS, STRING_FIGURE, &megabytes, 1);
    AddMemoryRow(level, NULL, label, figure);
}

static void AddFigureRows(ULONGLONG totalBytes, ULONGLONG freeBytes) {
    AddFigureRow(LEVEL_TOTAL, GetString(STRING_TOTAL), Kilobytes(totalBytes));
    AddFigureRow(LEVEL_USED, GetString(STRING_USED), Kilobytes(UsedBytes(totalBytes, freeBytes)));
    AddFigureRow(LEVEL_FREE, GetString(STRING_FREE), Kilobytes(freeBytes));
}

static void AddProgramMemoryRows() {
    MEMORYSTATUS memory;
    memset(&memory, 0, sizeof(memory));
    memory.dwLength = sizeof(memory);
    GlobalMemoryStatus(&memory);
    AddMemoryRow(LEVEL_FREE, MemoryWindow()->memoryIcon, GetString(STRING_PROGRAM_MEMORY), NULL);
    AddFigureRows(memory.dwTotalPhys, memory.dwAvailPhys);
}

static void AddObjectStoreRows() {
    STORE_INFORMATION store;
    memset(&store, 0, sizeof(store));
    GetStoreInformation(&store);
    AddMemoryRow(LEVEL_FREE, MemoryWindow()->memoryIcon, GetString(STRING_OBJECT_STORE), NULL);
    AddFigureRows(store.dwStoreSize, store.dwFreeSize);
}

static bool IsStorageCard(const WIN32_FIND_DATAW* entry) {
    return TextLength(entry->cFileName) >= SHORTEST_CARD_NAME &&
           (entry->dwFileAttributes & kCardAttributes) == kCardAttributes;
}

// The same card in the same row keeps the icon it has: the shell is asked
// once for each card that comes.
static HICON CardIcon(const WCHAR* path, const WCHAR* name) {
    const MemoryWindowState* state = MemoryWindow();
    if (state->count < MAX_MEMORY_ROWS) {
        const MemoryRow* row = &state->rows[state->count];
        if (row->icon != NULL && row->icon != state->memoryIcon && SameTextNoCase(row->label, name)) return row->icon;
    }
    SHFILEINFO info;
    memset(&info, 0, sizeof(info));
    if (SHGetFileInfo(path, 0, &info, sizeof(info), SHGFI_ICON | SHGFI_SMALLICON) == 0) return NULL;
    return info.hIcon;
}

// The counts are 64-bit: a card over 4 GB keeps its size.
static void AddCardRows(const WCHAR* name) {
    WCHAR path[CARD_PATH_CHARS];
    CopyBounded(path, L"\\", CARD_PATH_CHARS);
    AppendBounded(path, CARD_PATH_CHARS, name);
    AppendBounded(path, CARD_PATH_CHARS, L"\\");
    AddMemoryRow(LEVEL_FREE, CardIcon(path, name), name, NULL);
    ULARGE_INTEGER freeToCaller, total, totalFree;
    freeToCaller.QuadPart = total.QuadPart = totalFree.QuadPart = 0;
    if (GetDiskFreeSpaceExW(path, &freeToCaller, &total, &totalFree))
        AddFigureRows(total.QuadPart, freeToCaller.QuadPart);
    else
        AddMemoryRow(LEVEL_FREE, NULL, GetString(STRING_TOTAL), GetString(STRING_NOT_READABLE));
}

static void AddStorageCardRows() {
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW(L"\\*", &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (IsStorageCard(&entry)) AddCardRows(entry.cFileName);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

static void ReleaseRowIcons(MemoryWindowState* state, int from, int to) {
    for (int i = from; i < to; ++i) {
        ReleaseRowIcon(state->rows[i].icon);
        state->rows[i].icon = NULL;
    }
}

// The texts and icons of the refresh before stay in the rows, for
// AddMemoryRow to compare with and CardIcon to keep.
void BuildMemoryRows() {
    MemoryWindowState* state = MemoryWindow();
    state->previousCount = state->count;
    state->count = 0;
    state->changed = false;
    AddProgramMemoryRows();
    AddObjectStoreRows();
    AddStorageCardRows();
    // A card taken out leaves the rows before it as they were: fewer rows are a change too.
    if (state->count != state->previousCount) state->changed = true;
    ReleaseRowIcons(state, state->count, state->previousCount);
}

void LoadMemoryIcon() {
    MemoryWindowState* state = MemoryWindow();
    int size = MemoryIconPixels();
    state->memoryIcon =
        static_cast<HICON>(LoadImageW(state->instance, MAKEINTRESOURCEW(IDI_MEMORY), IMAGE_ICON, size, size, 0));
}

void ReleaseMemoryRows() {
    MemoryWindowState* state = MemoryWindow();
    ReleaseRowIcons(state, 0, state->count);
    state->count = 0;
    if (state->memoryIcon != NULL) DestroyIcon(state->memoryIcon);
    state->memoryIcon = NULL;
}

int MemoryIconPixels() { return IsHighResScreen() ? 32 : 16; }
