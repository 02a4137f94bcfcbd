// The task window's arithmetic, apart from the window: its placement, which
// rows show, and how keys, steps and the pen move the selection.
#ifndef MORVIK_SERVICE_WINDOWS_TASKWINDOWLAYOUT_H
#define MORVIK_SERVICE_WINDOWS_TASKWINDOWLAYOUT_H

#include "service/windows/TaskWindows.h"

struct TaskLayout {
    int left, top, width, height;
    int visibleRows;
};

// contentWidth: the widest of the header texts with their icons and of the row titles.
TaskLayout ComputeTaskLayout(const TaskWindowState* state, int contentWidth, int screenWidth, int screenHeight);
bool ListScrolls(const TaskWindowState* state);
// Client y where the rows begin: below the header band and the top arrow strip.
int ListTop(const TaskWindowState* state);
int HeaderHeight(const TaskWindowState* state);

// Each returns true when the selection or the first visible row changed.
bool EnsureSelectionVisible(TaskWindowState* state);
bool MoveSelectionUp(TaskWindowState* state);    // from the battery cell to the last row
bool MoveSelectionDown(TaskWindowState* state);  // from the last row to the battery cell
bool StepSelection(TaskWindowState* state);      // the quick switch: one on, after the last row the battery cell
bool TrackPen(TaskWindowState* state);           // from the last pen position
// A pen-down on an arrow zone of a scrolling list moves the selection one
// row; true when (x, y) is such a zone, whether or not it moved.
bool PenDownOnArrow(TaskWindowState* state, int clientHeight);
// What a pen release at the last pen position chooses.
TaskResult PenReleaseResult(const TaskWindowState* state, int clientWidth, int clientHeight);

#endif
