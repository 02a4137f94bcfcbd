// The uptime window's size and place: the arithmetic over the measured
// lines, and the measuring at ever smaller fonts until the window fits.
#ifndef MORVIK_SERVICE_WINDOWS_UPTIMELAYOUT_H
#define MORVIK_SERVICE_WINDOWS_UPTIMELAYOUT_H

#include "MorvikPlatform.h"

// The lines measured at one font size.
struct UptimeMeasures {
    int valueLineHeight;
    int titleLineHeight;
    int linesHeight;   // all lines stacked
    int titleWidth;    // the widest title
    int labelWidth;    // the widest label of a value line
    int valueWidth;    // the widest value
    int buttonTextWidth;
};

struct UptimeScreen {
    int width, height;
    int captionHeight;
    bool high;  // the high resolution class
};

struct UptimeLayout {
    int left, top, width, height;
    int labelColumn, valueColumn;
    int gap;  // between a label and its value
    RECT button;  // client coordinates
    bool fits;
};

UptimeLayout ComputeUptimeLayout(const UptimeMeasures* measures, const UptimeScreen* screen);
// Measures the window's lines, shrinking the font a pixel at a time until the
// window fits the screen (down to a smallest size), keeps the result in the
// window's state and places the window. True when it moved.
bool LayoutUptimeWindow();

#endif
