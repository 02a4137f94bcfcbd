// Device API declarations: drawing (device contexts, objects, colours,
// pixels, text, icons and image lists), with the device's records, constants
// and signatures. GetDC and ReleaseDC are declared with the display driver's
// escapes (Display.h). Plain C++03: product code includes this.
#ifndef HOSTWIN_GDI_H
#define HOSTWIN_GDI_H

#include "WinTypes.h"
#include "WinConstants.h"

// ---- colours ----
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
// Red is the lowest byte: 0x00332211 gives red 0x11, green 0x22 and blue 0x33. The casts cut off
// the higher bytes, so no masking is needed.
#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))
// RGB leaves the top byte 0, so this can't be mistaken for a colour it made.
#define CLR_INVALID 0xFFFFFFFFu

// A system colour is asked for by its index with this flag added; such a
// value stands for the colour in brushes, pens and text colours alike.
#define SYS_COLOR_INDEX_FLAG 0x40000000
// The flag is part of each constant, so COLOR_WINDOW is 0x40000005. Take it off before using one
// as a table index.
#define COLOR_SCROLLBAR (0 | SYS_COLOR_INDEX_FLAG)
#define COLOR_BACKGROUND (1 | SYS_COLOR_INDEX_FLAG)
#define COLOR_ACTIVECAPTION (2 | SYS_COLOR_INDEX_FLAG)
#define COLOR_INACTIVECAPTION (3 | SYS_COLOR_INDEX_FLAG)
#define COLOR_MENU (4 | SYS_COLOR_INDEX_FLAG)
#define COLOR_WINDOW (5 | SYS_COLOR_INDEX_FLAG)
#define COLOR_WINDOWFRAME (6 | SYS_COLOR_INDEX_FLAG)
#define COLOR_MENUTEXT (7 | SYS_COLOR_INDEX_FLAG)
#define COLOR_WINDOWTEXT (8 | SYS_COLOR_INDEX_FLAG)
#define COLOR_CAPTIONTEXT (9 | SYS_COLOR_INDEX_FLAG)
#define COLOR_ACTIVEBORDER (10 | SYS_COLOR_INDEX_FLAG)
#define COLOR_INACTIVEBORDER (11 | SYS_COLOR_INDEX_FLAG)
#define COLOR_APPWORKSPACE (12 | SYS_COLOR_INDEX_FLAG)
#define COLOR_HIGHLIGHT (13 | SYS_COLOR_INDEX_FLAG)
#define COLOR_HIGHLIGHTTEXT (14 | SYS_COLOR_INDEX_FLAG)
#define COLOR_BTNFACE (15 | SYS_COLOR_INDEX_FLAG)
#define COLOR_BTNSHADOW (16 | SYS_COLOR_INDEX_FLAG)
#define COLOR_GRAYTEXT (17 | SYS_COLOR_INDEX_FLAG)
#define COLOR_BTNTEXT (18 | SYS_COLOR_INDEX_FLAG)
#define COLOR_INACTIVECAPTIONTEXT (19 | SYS_COLOR_INDEX_FLAG)
#define COLOR_BTNHIGHLIGHT (20 | SYS_COLOR_INDEX_FLAG)
#define COLOR_3DDKSHADOW (21 | SYS_COLOR_INDEX_FLAG)
#define COLOR_3DLIGHT (22 | SYS_COLOR_INDEX_FLAG)
#define COLOR_INFOTEXT (23 | SYS_COLOR_INDEX_FLAG)
#define COLOR_INFOBK (24 | SYS_COLOR_INDEX_FLAG)
#define COLOR_STATIC (25 | SYS_COLOR_INDEX_FLAG)
#define COLOR_STATICTEXT (26 | SYS_COLOR_INDEX_FLAG)
#define COLOR_GRADIENTACTIVECAPTION (27 | SYS_COLOR_INDEX_FLAG)
#define COLOR_GRADIENTINACTIVECAPTION (28 | SYS_COLOR_INDEX_FLAG)
#define COLOR_DESKTOP COLOR_BACKGROUND
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DHILIGHT COLOR_BTNHIGHLIGHT
#define COLOR_BTNHILIGHT COLOR_BTNHIGHLIGHT
// The count of plain indexes, 0 to 28 without the flag; the aliases above add none.
#define C_SYS_COLOR_TYPES 29

// ---- records ----
#define LF_FACESIZE 32

// A positive lfHeight asks for a cell height, a negative one for a character height without the
// internal leading, and 0 for a default. The angles are in tenths of a degree. lfFaceName has room
// for 31 characters and the ending 0.
typedef struct tagLOGFONTW {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
} LOGFONTW, LOGFONT, *PLOGFONTW, *LPLOGFONTW, *LPLOGFONT;

// tmHeight is tmAscent plus tmDescent, so 12 and 3 give 15. The internal leading lies inside that
// height; the external leading is extra space between lines that the font suggests and the height
// leaves out.
typedef struct tagTEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
} TEXTMETRICW, TEXTMETRIC, *PTEXTMETRICW, *LPTEXTMETRICW, *LPTEXTMETRIC;

// Only the x of lopnWidth is the pen's width; its y is not used.
typedef struct tagLOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
} LOGPEN, *PLOGPEN, *LPLOGPEN;

typedef struct tagLOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    LONG lbHatch;
} LOGBRUSH, *PLOGBRUSH, *LPLOGBRUSH;

// Rows are bmWidthBytes apart, which can be more than the pixels fill: five 16-bit pixels take 10
// bytes, but a DIB row is padded to 12. Step from row to row by this field and not by the width.
typedef struct tagBITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
} BITMAP, *PBITMAP, *LPBITMAP;

// Blue comes first here, the reverse of a COLORREF, so the two can't be copied into each other as
// they are.
typedef struct tagRGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD, *LPRGBQUAD;

// biSize is the size of this header and tells the reader which version it is. A positive biHeight
// means the rows run from the bottom up, a negative one from the top down.
typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER, *PBITMAPINFOHEADER, *LPBITMAPINFOHEADER;

// bmiColors is declared with one entry but stands for as many as the format needs, so the caller
// allocates the room beyond it. With BI_BITFIELDS three DWORD colour masks take its place.
typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
} BITMAPINFO, *PBITMAPINFO, *LPBITMAPINFO;

#define BI_RGB 0L
#define BI_BITFIELDS 3L
#define DIB_RGB_COLORS 0

// ---- stock objects beyond the brushes and pens of WinConstants.h ----
#define HOLLOW_BRUSH NULL_BRUSH

// ---- device capabilities ----
#define TECHNOLOGY 2
// The SIZE pair is in millimetres and the RES pair in pixels, while LOGPIXELSX and LOGPIXELSY are
// pixels per logical inch.
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define RASTERCAPS 38
#define LOGPIXELSX 88
#define LOGPIXELSY 90
// An answer to TECHNOLOGY, not a DrawText flag, though it shares their prefix and has the value of
// DT_CENTER.
#define DT_RASDISPLAY 1
#define RC_BITBLT 1
#define RC_STRETCHBLT 0x0800

// ---- pens, brushes, modes ----
#define PS_SOLID 0
#define PS_DASH 1
#define PS_NULL 5
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_PATTERN 3
// The background modes start at 1 because SetBkMode answers 0 on failure.
#define TRANSPARENT 1
#define OPAQUE 2
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_MEMDC 10
// All bits are set, so a check for null alone doesn't catch it.
#define HGDI_ERROR ((HGDIOBJ)(LONG_PTR)-1)

// ---- raster operations ----
#define SRCCOPY 0x00CC0020u
// The third byte from the right is the operation's truth table, with the source as 0xCC, the
// destination as 0xAA and the pattern as 0xF0. SRCPAINT is 0xCC | 0xAA = 0xEE, and SRCAND is 0xCC
// & 0xAA = 0x88.
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define SRCERASE 0x00440328u
#define NOTSRCCOPY 0x00330008u
#define NOTSRCERASE 0x001100A6u
#define MERGECOPY 0x00C000CAu
#define MERGEPAINT 0x00BB0226u
// PATCOPY, PATINVERT, DSTINVERT, BLACKNESS and WHITENESS read no source, so they suit PatBlt,
// which has none to give. PATPAINT does read one.
#define PATCOPY 0x00F00021u
#define PATPAINT 0x00FB0A09u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

// ---- fonts and text ----
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5
#define DEFAULT_PITCH 0
// The pitch takes the low bits of lfPitchAndFamily and the family the high ones, so they are
// combined: VARIABLE_PITCH | FF_SWISS is 0x22.
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_SWISS 0x20
// The sense is the reverse of the name: in tmPitchAndFamily this bit is set for a font of variable
// pitch and clear for a fixed one.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04

// DT_TOP and DT_LEFT are 0, so they can't be tested with &; they hold when the other alignments
// are absent.
#define DT_TOP 0x00000000u
#define DT_LEFT 0x00000000u
#define DT_CENTER 0x00000001u
#define DT_RIGHT 0x00000002u
// DT_VCENTER and DT_BOTTOM take effect only together with DT_SINGLELINE.
#define DT_VCENTER 0x00000004u
#define DT_BOTTOM 0x00000008u
#define DT_WORDBREAK 0x00000010u
#define DT_SINGLELINE 0x00000020u
#define DT_EXPANDTABS 0x00000040u
#define DT_TABSTOP 0x00000080u
#define DT_NOCLIP 0x00000100u
#define DT_EXTERNALLEADING 0x00000200u
// DrawText then draws nothing and changes the caller's rectangle to fit the text.
#define DT_CALCRECT 0x00000400u
#define DT_NOPREFIX 0x00000800u
#define DT_INTERNAL 0x00001000u
#define DT_EDITCONTROL 0x00002000u
#define DT_PATH_ELLIPSIS 0x00004000u
#define DT_END_ELLIPSIS 0x00008000u
#define DT_MODIFYSTRING 0x00010000u
#define DT_RTLREADING 0x00020000u
#define DT_WORD_ELLIPSIS 0x00040000u

#define ETO_OPAQUE 0x0002u
#define ETO_CLIPPED 0x0004u

// ---- frame controls ----
#define DFC_CAPTION 1
#define DFC_MENU 2
#define DFC_SCROLL 3
#define DFC_BUTTON 4
// The scroll directions are a number in the low bits, not separate flags: right is 3, which is
// also down | left. The button kinds have their own meaning for these bits, so read them only
// along with the DFC_ type.
#define DFCS_SCROLLUP 0x0000u
#define DFCS_SCROLLDOWN 0x0001u
#define DFCS_SCROLLLEFT 0x0002u
#define DFCS_SCROLLRIGHT 0x0003u
#define DFCS_BUTTONCHECK 0x0000u
#define DFCS_BUTTONRADIO 0x0004u
#define DFCS_BUTTON3STATE 0x0008u
#define DFCS_BUTTONPUSH 0x0010u
#define DFCS_INACTIVE 0x0100u
#define DFCS_PUSHED 0x0200u
#define DFCS_CHECKED 0x0400u
#define DFCS_ADJUSTRECT 0x2000u
#define DFCS_FLAT 0x4000u
#define DFCS_MONO 0x8000u

// ---- icons and images ----
#define DI_MASK 0x0001u
#define DI_IMAGE 0x0002u
// The mask and the image together, 1 | 2.
#define DI_NORMAL 0x0003u
#define DI_DEFAULTSIZE 0x0008u
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define LR_DEFAULTCOLOR 0x0000u
#define LR_MONOCHROME 0x0001u
#define LR_DEFAULTSIZE 0x0040u
// A shared image belongs to the system, and the caller must not destroy it.
#define LR_SHARED 0x8000u

// ---- image lists (common controls) ----
struct _IMAGELIST;
typedef struct _IMAGELIST* HIMAGELIST;
// The same value as CLR_INVALID, so only the call it comes from tells no background colour from a
// failure.
#define CLR_NONE 0xFFFFFFFFu
#define CLR_DEFAULT 0xFF000000u
#define ILC_MASK 0x0001u
#define ILC_COLOR 0x0000u
#define ILC_COLORDDB 0x00FEu
// The colour flags from here to ILC_COLOR32 equal their bits per pixel, and ILC_MASK is added to
// them: a masked 16-bit list is 0x11.
#define ILC_COLOR4 0x0004u
#define ILC_COLOR8 0x0008u
#define ILC_COLOR16 0x0010u
#define ILC_COLOR24 0x0018u
#define ILC_COLOR32 0x0020u
#define ILD_NORMAL 0x0000u
#define ILD_TRANSPARENT 0x0001u
#define ILD_MASK 0x0010u
#define ILD_IMAGE 0x0020u

// ---- device contexts ----
HDC WINAPI CreateCompatibleDC(HDC dc);
// For DCs the program created; one from GetDC or GetWindowDC goes back through ReleaseDC.
BOOL WINAPI DeleteDC(HDC dc);
int WINAPI GetDeviceCaps(HDC dc, int index);

// ---- objects ----
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
// Select the object out of its DC first, by putting back the one SelectObject answered.
BOOL WINAPI DeleteObject(HGDIOBJ object);
// The record to pass depends on the object: LOGFONTW for a font, BITMAP for a bitmap, LOGPEN for a
// pen, LOGBRUSH for a brush.
int WINAPI GetObjectW(HGDIOBJ object, int size, LPVOID buffer);
DWORD WINAPI GetObjectType(HGDIOBJ object);
HGDIOBJ WINAPI GetCurrentObject(HDC dc, UINT type);
HBRUSH WINAPI CreateSolidBrush(COLORREF color);
HBRUSH WINAPI CreatePatternBrush(HBITMAP bitmap);
HPEN WINAPI CreatePen(int style, int width, COLORREF color);
HPEN WINAPI CreatePenIndirect(const LOGPEN* pen);
HFONT WINAPI CreateFontIndirectW(const LOGFONTW* font);
// A new memory DC holds a 1 by 1 monochrome bitmap, so passing it here gives a monochrome bitmap;
// pass the screen's DC to get the screen's format.
HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const VOID* bits);
// The address of the pixels comes back through bits. With a null section the bitmap owns that
// memory, and it goes when the bitmap is deleted.
HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, VOID** bits, HANDLE section,
                                DWORD offset);
#define GetObject GetObjectW
#define CreateFontIndirect CreateFontIndirectW

// ---- colours and modes ----
DWORD WINAPI GetSysColor(int index);
// The system owns this brush, so the caller doesn't delete it.
HBRUSH WINAPI GetSysColorBrush(int index);
COLORREF WINAPI GetNearestColor(HDC dc, COLORREF color);
// Answers the colour it replaced, which lets a caller put it back, or CLR_INVALID on failure.
COLORREF WINAPI SetTextColor(HDC dc, COLORREF color);
COLORREF WINAPI GetTextColor(HDC dc);
COLORREF WINAPI SetBkColor(HDC dc, COLORREF color);
COLORREF WINAPI GetBkColor(HDC dc);
int WINAPI SetBkMode(HDC dc, int mode);
int WINAPI GetBkMode(HDC dc);
COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF WINAPI GetPixel(HDC dc, int x, int y);

// ---- drawing ----
int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// The right and bottom edges are left out: from 0 to 10 the outline's last column is 9.
BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL WINAPI PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
BOOL WINAPI MoveToEx(HDC dc, int x, int y, LPPOINT previous);
// Draws up to the end point without its pixel and moves the current position there, so joined
// lines don't draw a corner twice.
BOOL WINAPI LineTo(HDC dc, int x, int y);
BOOL WINAPI Polyline(HDC dc, const POINT* points, int count);
// Draws by XOR, so a second call with the same rectangle takes the first away.
BOOL WINAPI DrawFocusRect(HDC dc, const RECT* rect);
BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);
BOOL WINAPI DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state);
BOOL WINAPI DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFree,
                       UINT flags);
// Zero width and height without DI_DEFAULTSIZE mean the icon's own size.
#define DrawIcon(dc, x, y, icon) DrawIconEx((dc), (x), (y), (icon), 0, 0, 0, NULL, DI_NORMAL)

// ---- icons and images ----
HANDLE WINAPI LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT flags);
#define LoadImage LoadImageW

// ---- text ----
int WINAPI DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format);
// Each dx entry is the distance from one character's cell to the next, not a position in the line.
BOOL WINAPI ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                        const int* dx);
BOOL WINAPI GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size);
// The dx values here are running totals: advances of 5, 7 and 6 give 5, 12 and 18, and with
// maxExtent 13 fit is 2. They can't go to ExtTextOut without being turned back into differences.
BOOL WINAPI GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT dx,
                                  LPSIZE size);
BOOL WINAPI GetTextMetricsW(HDC dc, LPTEXTMETRICW metrics);
#define DrawText DrawTextW
#define ExtTextOut ExtTextOutW
#define GetTextExtentPoint32 GetTextExtentPoint32W
#define GetTextExtentExPoint GetTextExtentExPointW
#define GetTextMetrics GetTextMetricsW

// ---- image lists ----
HIMAGELIST WINAPI ImageList_Create(int width, int height, UINT flags, int initial, int grow);
BOOL WINAPI ImageList_Destroy(HIMAGELIST list);
// An index of -1 appends the icon, which is what ImageList_AddIcon relies on. The answer is the
// image's index, or -1 on failure, and the list keeps a copy, so the caller still owns the icon.
int WINAPI ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
#define ImageList_AddIcon(list, icon) ImageList_ReplaceIcon((list), -1, (icon))
BOOL WINAPI ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
int WINAPI ImageList_GetImageCount(HIMAGELIST list);
BOOL WINAPI ImageList_GetIconSize(HIMAGELIST list, int* width, int* height);

#endif
