// The memory and storage window: program memory, the object store and each
// storage card in megabytes (total, used, free), kept current once a second
// and shrunk to fewer figures when the screen is too small for all of them.
#ifndef MORVIK_SERVICE_WINDOWS_MEMORYWINDOW_H
#define MORVIK_SERVICE_WINDOWS_MEMORYWINDOW_H

#include "MorvikPlatform.h"
#include "service/windows/ToolWindow.h"

enum {
    MEMORY_TIMER_ID = 1246,
    MEMORY_TIMER_MS = 1000,
    MAX_MEMORY_ROWS = 30,
    MEMORY_LABEL_CHARS = 64,
    MEMORY_VALUE_CHARS = 32,
    MEMORY_DEFAULT_FONT_PX = 14
};

// Font styles, all at the window's pixel size; 0 restores the device context.
enum { MEMORY_LABEL_STYLE = 1, MEMORY_FIGURE_STYLE = 2, MEMORY_TITLE_STYLE = 3 };

// Detail levels: a row shows while its level is at most the window's.
enum { LEVEL_FREE = 0, LEVEL_TOTAL = 1, LEVEL_USED = 2 };

// A title row has an empty value.
struct MemoryRow {
    WORD level;
    HICON icon;  // the window's memory icon, or a card's own, kept while the card stays in its row
    WCHAR label[MEMORY_LABEL_CHARS];
    WCHAR value[MEMORY_VALUE_CHARS];
};

struct MemoryWindowState {
    volatile bool open;
    HINSTANCE instance;
    HWND window;
    HICON memoryIcon;  // of the program memory and object store titles, for the whole opening
    MemoryRow rows[MAX_MEMORY_ROWS];
    int count;
    int previousCount;  // of the refresh before, so that a row gone counts as a change
    bool changed;       // some row differs from the refresh before
    int level;          // LEVEL_USED, LEVEL_TOTAL or LEVEL_FREE
    int fontPixels;
    int valueRowHeight, titleRowHeight;
    int labelColumnWidth, valueColumnWidth;
    int screenWidth, screenHeight;  // of the last layout
    FontSlot slot;
};

MemoryWindowState* MemoryWindow();

// Runs the window until a key, a tap, a pen movement or another window ends it.
void ShowMemoryWindow(HINSTANCE instance);

// Appends a row; a text that differs (ignoring case) from the row's text of
// the refresh before marks the list changed. A full list drops the row.
void AddMemoryRow(WORD level, HICON icon, const WCHAR* label, const WCHAR* value);
// A figure row: kilobytes shown as megabytes in the language's figure format.
void AddFigureRow(WORD level, const WCHAR* label, ULONGLONG kilobytes);
// Rebuilds the list from the device's memory, object store and cards.
void BuildMemoryRows();
// Loads the memory icon of the titles, at the opening.
void LoadMemoryIcon();
// Destroys the rows' icons and the memory icon and empties the list.
void ReleaseMemoryRows();
// Chooses the detail level and the column widths, sizes and places the
// window; true when it moved.
bool LayoutMemoryWindow();
// Selects the font of a style into dc (labels regular, figures and titles bold).
void SelectMemoryFont(HDC dc, int style);
// The icon size of the title rows: 16 pixels, 32 on a high-resolution screen.
int MemoryIconPixels();

#endif
