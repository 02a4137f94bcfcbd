// How the device's own programs draw: bars, lines of text and soft keys in
// the system colours and the system font, sized for the screen's dots per
// inch. The shell's task bar and Today screen and the applications share it,
// so that they look like parts of one device.
#pragma once

#include <string>

#include "MorvikPlatform.h"

namespace sim::device {

// Pixels at the screen's dots per inch for a length at 96.
int Scaled(int pixels96);
void FillSystem(HDC dc, const RECT& rect, int colorIndex);
// A line of text in a system colour, transparent over what is there;
// bold in the system font's bold.
void DrawLine(HDC dc, const RECT& box, const std::wstring& text, int colorIndex, UINT format, bool bold = false);
int LineHeight(HDC dc);  // the system font's height and a little air
// A soft-key bar: the bar in the caption colour with the two keys' names
// (either may be empty for none) and a divider between them.
void PaintSoftKeys(HDC dc, const RECT& bar, const std::wstring& left, const std::wstring& right);
// The same with each key's state, and on a Pocket PC's menu bar the input
// panel's button in place of the divider: a pressed key (its menu open, the
// pen on it) lighter, a disabled one's name dimmed.
struct SoftKey {
    std::wstring text;
    bool enabled = true;
    bool pressed = false;
};
struct SoftKeyBar {
    SoftKey left, right;
    bool inputPanelButton = false;
};
enum class SoftKeyPart { Left, Right, InputPanel };
void PaintSoftKeys(HDC dc, const RECT& bar, const SoftKeyBar& keys);
// Where a part of the bar lies (what the pen hits); empty for the input
// panel's button of a bar without one.
RECT SoftKeyPlace(const RECT& bar, SoftKeyPart part, bool inputPanelButton);
// A title band (the title in bold over the window colour, a line under it)
// and lines of content under it, as the applications show them.
void PaintPage(HDC dc, const RECT& client, const std::wstring& title, const std::wstring* lines, int count);
// "Monday, June 02, 2008" and "08:30" from the device's local time.
std::wstring LongDate(const SYSTEMTIME& time);
std::wstring ClockText(const SYSTEMTIME& time);

}  // namespace sim::device
