// The codes of WM_VSCROLL and WM_HSCROLL (the low word of wParam): what a
// scroll bar or an up-down control tells the window it scrolls. Plain C++03:
// product code includes this through MorvikPlatform.h.
#ifndef HOSTWIN_SCROLLBARS_H
#define HOSTWIN_SCROLLBARS_H

#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8

#endif
