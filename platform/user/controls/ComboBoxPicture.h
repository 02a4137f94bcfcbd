// A combo box's state and the picture of its face: the field that shows the
// selected item and the button with the drop arrow. ComboBox.cpp behaves;
// its list is a list box of its own (ListBoxPicture.h).
#pragma once

#include <vector>

#include "user/controls/Control.h"

namespace sim::user {

struct ComboRecord : ControlRecord {
    HWND list = nullptr;     // the list that drops down, a pop-up of class "ComboLBox"
    bool dropped = false;
    int faceHeight = 0;      // the control's own height: one line of its font in the field
    int droppedHeight = 0;   // the room below the face that the program gave the list
    int droppedWidth = 0;    // CB_SETDROPPEDWIDTH's least width of the list; 0: the face's
    bool extendedUi = false; // CB_SETEXTENDEDUI: Down opens the list, F4 does nothing
    bool sizing = false;     // the combo box is setting its own height

    void VisibleTexts(HWND window, std::vector<VisibleText>* texts) const override;
};

struct ComboFace {
    int border = 1;
    RECT field{};   // the selected item's text
    RECT button{};  // the drop arrow's button
};

ComboFace LayOutFace(const RECT& client);
// The face's height for the font selected into a DC.
int FaceHeightOf(HDC dc);

void PaintComboBox(HWND window, const ComboRecord& record, HDC dc, const RECT& client, HBRUSH brush);

}  // namespace sim::user
