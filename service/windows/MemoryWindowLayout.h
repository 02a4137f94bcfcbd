// The memory window's arithmetic, apart from the window and the fonts: which
// detail level fits the screen, the column widths and the window's place.
#ifndef MORVIK_SERVICE_WINDOWS_MEMORYWINDOWLAYOUT_H
#define MORVIK_SERVICE_WINDOWS_MEMORYWINDOWLAYOUT_H

#include "service/windows/MemoryWindow.h"

// The measured width of each row's text: a title row's label in the title
// font, a value row's label and figure in theirs (0 where a row has none).
struct MemoryRowWidths {
    int title[MAX_MEMORY_ROWS];
    int label[MAX_MEMORY_ROWS];
    int value[MAX_MEMORY_ROWS];
};

struct MemoryScreen {
    int width, height;
    int captionHeight;  // the task bar strip at the top
    int menuHeight;     // the menu bar strip at the bottom
};

struct MemoryLayout {
    int level;
    int labelColumnWidth, valueColumnWidth;
    int left, top, width, height;
};

bool IsTitleRow(const MemoryRow* row);
// Room beside a title for its icon: 20 pixels, 40 on a high-resolution screen.
int TitleIconRoomPixels(bool highRes);
// The most detailed level whose window fits between the task bar and the
// menu bar (the free figures and titles stay even when nothing fits), with
// its columns and its place, centred on the screen.
MemoryLayout ComputeMemoryLayout(const MemoryWindowState* state, const MemoryRowWidths* widths,
                                 const MemoryScreen* screen, bool highRes);

#endif
