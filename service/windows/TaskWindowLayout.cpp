/*
 * Works out where the task window stands, which rows it shows and what pen or keys select, using
 * only the state and sizes passed in. Selections run from SELECT_BATTERY through SELECT_MEMORY to
 * the last row, count - 1. The window stores the visibleRows that ComputeTaskLayout returns, and
 * scrolling and pen tracking depend on it from then on. A captured pen stroke passes through
 * TrackPen and ends in PenReleaseResult, which judges the selection TrackPen left.
 */
#include "service/windows/TaskWindowLayout.h"

enum { SCREEN_EDGE_PX = 20, ROOM_BELOW_PX = 30 };

int HeaderHeight(const TaskWindowState* state) { return state->margin + state->iconSize; }

bool ListScrolls(const TaskWindowState* state) { return state->visibleRows < state->count; }

int ListTop(const TaskWindowState* state) {
    return HeaderHeight(state) + (ListScrolls(state) ? state->arrowHeight : 0);
}

TaskLayout ComputeTaskLayout(const TaskWindowState* state, int contentWidth, int screenWidth, int screenHeight) {
    TaskLayout layout;
    int margin = state->margin;
    int extra = state->mode == TaskModeMenu ? 4 * margin + margin / 2 : 6 * margin + 2 * state->iconSize + margin / 2;
    layout.width = contentWidth + extra;
    if (layout.width > screenWidth - SCREEN_EDGE_PX) layout.width = screenWidth - SCREEN_EDGE_PX;
    int room = screenHeight - 2 * state->iconSize - margin - ROOM_BELOW_PX;
    // One row fewer than fits makes space for the two arrow strips, each half a task row high. On
    // a screen 320 high with icon 16, margin 4 and rows of 24, room is 254: 10 rows fit, but 11
    // need 264, so 254 / 24 - 1 = 9 show.
    if (state->count * state->rowHeight > room) layout.visibleRows = room / state->rowHeight - 1;
    else layout.visibleRows = state->count;
    if (layout.visibleRows < 0) layout.visibleRows = 0;
    layout.height = margin + state->iconSize + layout.visibleRows * state->rowHeight + 2;
    if (layout.visibleRows < state->count) layout.height += 2 * state->arrowHeight;
    layout.left = (screenWidth - layout.width) / 2;
    // Centred in the screen below a strip one icon high.
    layout.top = state->iconSize + (screenHeight - state->iconSize - layout.height) / 2;
    return layout;
}

// Scrolls no further than needed: with 9 visible rows, selecting row 12 from the top makes
// firstVisible 4. A header cell is negative and so scrolls the list back to 0.
bool EnsureSelectionVisible(TaskWindowState* state) {
    int before = state->firstVisible;
    while (state->selection < state->firstVisible && state->firstVisible > 0) --state->firstVisible;
    while (state->selection - state->firstVisible >= state->visibleRows && state->visibleRows > 0) ++state->firstVisible;
    return state->firstVisible != before;
}

bool MoveSelectionUp(TaskWindowState* state) {
    // An empty list has count - 1 = -1, the memory cell, so the keys then alternate between the
    // two header cells.
    state->selection = state->selection <= SELECT_BATTERY ? state->count - 1 : state->selection - 1;
    EnsureSelectionVisible(state);
    return true;
}

bool MoveSelectionDown(TaskWindowState* state) {
    state->selection = state->selection >= state->count - 1 ? SELECT_BATTERY : state->selection + 1;
    EnsureSelectionVisible(state);
    return true;
}

bool StepSelection(TaskWindowState* state) { return MoveSelectionDown(state); }

bool TrackPen(TaskWindowState* state) {
    int selection = state->selection;
    int first = state->firstVisible;
    int x = state->penX, y = state->penY;
    if (y >= 0 && y < HeaderHeight(state)) {
        state->selection = x < state->batteryCellWidth + state->margin ? SELECT_BATTERY : SELECT_MEMORY;
    } else if (y < ListTop(state)) {
        // The top arrow strip.
        if (state->firstVisible > 0) --state->firstVisible;
        state->selection = state->firstVisible;
    } else if (state->rowHeight > 0) {
        // With firstVisible 3, ListTop 32 and rows of 24, a pen at y 90 gives 3 + 56 / 24 = row 5.
        state->selection = state->firstVisible + (y - ListTop(state) - 2) / state->rowHeight;
    }
    if (state->selection < SELECT_BATTERY) state->selection = SELECT_BATTERY;
    // Capping at the last row before the scroll check below is what stops a pen held under the
    // list from scrolling past its end.
    if (state->selection > state->count - 1) state->selection = state->count - 1;
    // A pen above a list scrolled down selects a row rather than a header
    // cell; one below the last visible row scrolls on by one.
    if (state->selection < state->firstVisible && state->firstVisible > 0) {
        --state->firstVisible;
        state->selection = state->firstVisible;
    }
    if (state->selection - state->firstVisible >= state->visibleRows) {
        ++state->firstVisible;
        state->selection = state->firstVisible + state->visibleRows - 1;
    }
    return state->selection != selection || state->firstVisible != first;
}

bool PenDownOnArrow(TaskWindowState* state, int clientHeight) {
    if (!ListScrolls(state)) return false;
    int y = state->penY;
    // The up arrow is the strip drawn below the header band, so that the
    // header cells above it stay tappable while the list scrolls.
    int upTop = HeaderHeight(state);
    if (y >= upTop && y < upTop + state->arrowHeight) {
        // Moves the selection, not the view, so the list scrolls only once the selection would
        // leave it.
        if (state->selection > 0) --state->selection;
        EnsureSelectionVisible(state);
        return true;
    }
    if (y >= clientHeight - state->arrowHeight && y < clientHeight) {
        if (state->selection < state->count - 1) ++state->selection;
        EnsureSelectionVisible(state);
        return true;
    }
    return false;
}

TaskResult PenReleaseResult(const TaskWindowState* state, int clientWidth, int clientHeight) {
    int x = state->penX, y = state->penY;
    if (y <= 0 || y >= clientHeight) return TaskResultNone;
    TaskResult result = TaskResultNone;
    // In a task list 200 wide with margin 4 and icon 16, x from 1 to 183 activates and, on a
    // closable row, 177 to 200 closes.
    int chooseRight = clientWidth - (state->mode == TaskModeMenu ? state->margin : state->iconSize);
    if (x > 0 && x < chooseRight) result = TaskResultActivate;
    // On a closable row the close icon's strip closes; where the two zones
    // overlap, closing wins.
    bool closable = state->selection >= 0 && state->selection < state->count &&
                    state->entries[state->selection].closable != 0;
    if (closable && x > clientWidth - 2 * state->margin - state->iconSize && x <= clientWidth) result = TaskResultClose;
    return result;
}
