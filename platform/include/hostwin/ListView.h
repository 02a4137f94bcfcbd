// The common controls' list view as the host build sees it: the class
// "SysListView32", its styles, messages, records and the notifications it
// sends its parent in WM_NOTIFY, the helpers programs write its messages
// with, and InitCommonControlsEx. The records are the device's
// (WCHAR texts, lParam as wide as a pointer). Plain C++03: product code
// includes this through MorvikPlatform.h.
#ifndef HOSTWIN_LISTVIEW_H
#define HOSTWIN_LISTVIEW_H

#include "WinTypes.h"
#include "WinConstants.h"
#include "Dialogs.h"
#include "Gdi.h"
#include "WinApi.h"

// ---- the common controls ----
typedef struct tagINITCOMMONCONTROLSEX {
    // The caller puts sizeof(INITCOMMONCONTROLSEX) here before the call; the record's size tells
    // the library which layout it was given.
    DWORD dwSize;
    DWORD dwICC;
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;

// Bits for dwICC; one call can register several families of controls by or-ing them together.
#define ICC_LISTVIEW_CLASSES 0x00000001
#define ICC_TREEVIEW_CLASSES 0x00000002
#define ICC_BAR_CLASSES 0x00000004
#define ICC_TAB_CLASSES 0x00000008
#define ICC_UPDOWN_CLASS 0x00000010
#define ICC_PROGRESS_CLASS 0x00000020
#define ICC_DATE_CLASSES 0x00000100

// Called before the first window of a requested class is created, because CreateWindow fails for a
// class that is not registered yet.
BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);
void WINAPI InitCommonControls(void);

// Notifications every common control sends (WM_NOTIFY codes).
#define NM_FIRST (0U - 0U)
// The codes count down from an unsigned zero and wrap: NM_CLICK is 0U - 2, or 0xFFFFFFFE. They
// therefore compare equal to NMHDR's unsigned code without a cast.
#define NM_OUTOFMEMORY (NM_FIRST - 1)
#define NM_CLICK (NM_FIRST - 2)
#define NM_DBLCLK (NM_FIRST - 3)
#define NM_RETURN (NM_FIRST - 4)
#define NM_RCLICK (NM_FIRST - 5)
#define NM_SETFOCUS (NM_FIRST - 7)
#define NM_KILLFOCUS (NM_FIRST - 8)

// ---- the list view ----
#define WC_LISTVIEWW L"SysListView32"
#define WC_LISTVIEW WC_LISTVIEWW

// The low two bits hold one view number and are not separate flags: LVS_LIST (3) contains the bits
// of both LVS_REPORT (1) and LVS_SMALLICON (2). Test with (style & LVS_TYPEMASK) == LVS_REPORT,
// and clear the whole mask before setting another view.
#define LVS_ICON 0x0000
#define LVS_REPORT 0x0001
#define LVS_SMALLICON 0x0002
#define LVS_LIST 0x0003
#define LVS_TYPEMASK 0x0003
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVS_SORTASCENDING 0x0010
#define LVS_SORTDESCENDING 0x0020
// Without this style the list view destroys its image lists when it is destroyed itself; with it
// they remain the program's to free.
#define LVS_SHAREIMAGELISTS 0x0040
#define LVS_NOLABELWRAP 0x0080
#define LVS_AUTOARRANGE 0x0100
#define LVS_EDITLABELS 0x0200
#define LVS_OWNERDRAWFIXED 0x0400
#define LVS_ALIGNTOP 0x0000
#define LVS_ALIGNLEFT 0x0800
#define LVS_ALIGNMASK 0x0C00
// The list view keeps only a row count and asks the parent for each row's content through
// LVN_GETDISPINFOW, so the count is set with LVM_SETITEMCOUNT and not by inserting items.
#define LVS_OWNERDATA 0x1000
#define LVS_NOSCROLL 0x2000
#define LVS_NOCOLUMNHEADER 0x4000
#define LVS_NOSORTHEADER 0x8000

// These bits overlap the ordinary window styles in value and travel separately, through
// LVM_SETEXTENDEDLISTVIEWSTYLE and not through the style arguments of CreateWindowEx.
#define LVS_EX_GRIDLINES 0x00000001
#define LVS_EX_SUBITEMIMAGES 0x00000002
#define LVS_EX_CHECKBOXES 0x00000004
#define LVS_EX_TRACKSELECT 0x00000008
#define LVS_EX_HEADERDRAGDROP 0x00000010
#define LVS_EX_FULLROWSELECT 0x00000020
#define LVS_EX_ONECLICKACTIVATE 0x00000040
#define LVS_EX_TWOCLICKACTIVATE 0x00000080

// Each message is a fixed offset from this base: LVM_GETITEMW is 0x1000 + 75, or 0x104B. The
// offsets are part of the control's binary interface, so gaps in the numbering must stay.
#define LVM_FIRST 0x1000
#define LVM_GETBKCOLOR (LVM_FIRST + 0)
#define LVM_SETBKCOLOR (LVM_FIRST + 1)
#define LVM_GETIMAGELIST (LVM_FIRST + 2)
#define LVM_SETIMAGELIST (LVM_FIRST + 3)
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_DELETEITEM (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
#define LVM_GETCALLBACKMASK (LVM_FIRST + 10)
#define LVM_SETCALLBACKMASK (LVM_FIRST + 11)
#define LVM_GETNEXTITEM (LVM_FIRST + 12)
#define LVM_GETITEMRECT (LVM_FIRST + 14)
#define LVM_HITTEST (LVM_FIRST + 18)
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)
#define LVM_SCROLL (LVM_FIRST + 20)
#define LVM_REDRAWITEMS (LVM_FIRST + 21)
#define LVM_DELETECOLUMN (LVM_FIRST + 28)
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)
#define LVM_GETHEADER (LVM_FIRST + 31)
#define LVM_SETTEXTCOLOR (LVM_FIRST + 36)
#define LVM_SETTEXTBKCOLOR (LVM_FIRST + 38)
#define LVM_GETTOPINDEX (LVM_FIRST + 39)
#define LVM_GETCOUNTPERPAGE (LVM_FIRST + 40)
#define LVM_UPDATE (LVM_FIRST + 42)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)
#define LVM_SETITEMCOUNT (LVM_FIRST + 47)
#define LVM_GETSELECTEDCOUNT (LVM_FIRST + 50)
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)
#define LVM_GETITEMW (LVM_FIRST + 75)
#define LVM_SETITEMW (LVM_FIRST + 76)
#define LVM_INSERTITEMW (LVM_FIRST + 77)
#define LVM_GETCOLUMNW (LVM_FIRST + 95)
#define LVM_SETCOLUMNW (LVM_FIRST + 96)
#define LVM_INSERTCOLUMNW (LVM_FIRST + 97)
#define LVM_GETITEMTEXTW (LVM_FIRST + 115)
#define LVM_SETITEMTEXTW (LVM_FIRST + 116)
#define LVM_GETITEM LVM_GETITEMW
#define LVM_SETITEM LVM_SETITEMW
#define LVM_INSERTITEM LVM_INSERTITEMW
#define LVM_GETCOLUMN LVM_GETCOLUMNW
#define LVM_SETCOLUMN LVM_SETCOLUMNW
#define LVM_INSERTCOLUMN LVM_INSERTCOLUMNW
#define LVM_GETITEMTEXT LVM_GETITEMTEXTW
#define LVM_SETITEMTEXT LVM_SETITEMTEXTW

#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVSIL_STATE 2

// LVITEMW's mask: the fields that count.
#define LVIF_TEXT 0x0001
#define LVIF_IMAGE 0x0002
#define LVIF_PARAM 0x0004
#define LVIF_STATE 0x0008
#define LVIF_INDENT 0x0010
#define LVIF_NORECOMPUTE 0x0800

#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVIS_CUT 0x0004
#define LVIS_DROPHILITED 0x0008
#define LVIS_OVERLAYMASK 0x0F00
// Bits 12 to 15 hold a one-based state image index and not four flags. With LVS_EX_CHECKBOXES,
// index 1 (0x1000) is an unchecked box and index 2 (0x2000) a checked one.
#define LVIS_STATEIMAGEMASK 0xF000

// The text or image is the parent's to give, asked for with LVN_GETDISPINFOW.
#define LPSTR_TEXTCALLBACKW ((LPWSTR)-1L)
#define LPSTR_TEXTCALLBACK LPSTR_TEXTCALLBACKW
#define I_IMAGECALLBACK (-1)

// One record serves for setting, reading and display requests. mask says which of the optional
// fields count; iItem and iSubItem have no mask bit, as they say which cell is meant.
typedef struct tagLVITEMW {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    // Selects the bits of state that are meant; bits outside it are left as they are when a state
    // is set.
    UINT stateMask;
    LPWSTR pszText;
    // Matters when text is being received: the size of pszText's buffer in characters, terminator
    // included. When text is set, its end is found by the terminator.
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
} LVITEMW, *LPLVITEMW, LVITEM, *LPLVITEM, LV_ITEM;

#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCF_TEXT 0x0004
#define LVCF_SUBITEM 0x0008
#define LVCF_IMAGE 0x0010
#define LVCF_ORDER 0x0020

#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002
#define LVCFMT_JUSTIFYMASK 0x0003

// As with LVITEMW, only the fields named in mask (LVCF_* bits) are read or filled in, so a field
// set without its bit has no effect.
typedef struct tagLVCOLUMNW {
    UINT mask;
    int fmt;
    int cx;
    LPWSTR pszText;
    int cchTextMax;
    int iSubItem;
    int iImage;
    int iOrder;
} LVCOLUMNW, *LPLVCOLUMNW, LVCOLUMN, *LPLVCOLUMN, LV_COLUMN;

// LVM_SETCOLUMNWIDTH: as wide as the widest item, or with the header too
// (the last column then fills what the list view has left).
#define LVSCW_AUTOSIZE (-1)
#define LVSCW_AUTOSIZE_USEHEADER (-2)

// LVM_GETNEXTITEM
#define LVNI_ALL 0x0000
// The state bits combine, and an item must then have all the states asked for. They have the same
// values as the matching LVIS_ bits.
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002
#define LVNI_CUT 0x0004
#define LVNI_DROPHILITED 0x0008
#define LVNI_ABOVE 0x0100
#define LVNI_BELOW 0x0200
#define LVNI_TOLEFT 0x0400
#define LVNI_TORIGHT 0x0800

// LVM_GETITEMRECT: the part of the item asked for, in the RECT's left.
#define LVIR_BOUNDS 0
#define LVIR_ICON 1
#define LVIR_LABEL 2
#define LVIR_SELECTBOUNDS 3

// LVM_SETITEMCOUNT's flags for an owner-data list.
#define LVSICF_NOINVALIDATEALL 0x00000001
#define LVSICF_NOSCROLL 0x00000002

// The caller fills in pt, in the list view's client coordinates; the control answers in the other
// fields, with iItem at -1 when the point is on no item.
typedef struct tagLVHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
    int iSubItem;
} LVHITTESTINFO, *LPLVHITTESTINFO;

#define LVHT_NOWHERE 0x0001
#define LVHT_ONITEMICON 0x0002
#define LVHT_ONITEMLABEL 0x0004
#define LVHT_ONITEMSTATEICON 0x0008
#define LVHT_ONITEM (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)
// Shares the value 0x0008 with LVHT_ONITEMSTATEICON, so flags & LVHT_ONITEM is also non-zero for a
// point above the client area. iItem tells the two apart.
#define LVHT_ABOVE 0x0008
#define LVHT_BELOW 0x0010
#define LVHT_TORIGHT 0x0020
#define LVHT_TOLEFT 0x0040

// ---- what the list view tells its parent ----
#define LVN_FIRST (0U - 100U)
// Counted down from 0U - 100 in the same wrapping way as the NM_ codes: LVN_ITEMCHANGED is 0U -
// 101, or 0xFFFFFF9B.
#define LVN_ITEMCHANGING (LVN_FIRST - 0)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_INSERTITEM (LVN_FIRST - 2)
#define LVN_DELETEITEM (LVN_FIRST - 3)
#define LVN_DELETEALLITEMS (LVN_FIRST - 4)
#define LVN_COLUMNCLICK (LVN_FIRST - 8)
#define LVN_ODCACHEHINT (LVN_FIRST - 13)
#define LVN_ITEMACTIVATE (LVN_FIRST - 14)
#define LVN_GETDISPINFOW (LVN_FIRST - 77)
#define LVN_SETDISPINFOW (LVN_FIRST - 78)
#define LVN_GETDISPINFO LVN_GETDISPINFOW
#define LVN_SETDISPINFO LVN_SETDISPINFOW

// LVN_ITEMCHANGING, LVN_ITEMCHANGED, LVN_INSERTITEM, LVN_DELETEITEM,
// LVN_DELETEALLITEMS and LVN_COLUMNCLICK.
typedef struct tagNMLISTVIEW {
    // Stays first in this and the other notification records: the parent reads WM_NOTIFY's lParam
    // as an NMHDR, looks at its code and only then casts to the full record.
    NMHDR hdr;
    int iItem;
    int iSubItem;
    // Comparing this with uOldState shows what changed: a row has just been selected when
    // LVIS_SELECTED is set here and clear there.
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
} NMLISTVIEW, *LPNMLISTVIEW, NM_LISTVIEW;

// LVN_ITEMACTIVATE and the list view's NM_CLICK.
typedef struct tagNMITEMACTIVATE {
    // The fields down to lParam repeat NMLISTVIEW in the same order, so code that reads only those
    // can treat either record alike.
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
} NMITEMACTIVATE, *LPNMITEMACTIVATE;

// LVN_GETDISPINFOW: the item's iItem and iSubItem, the fields asked for in
// mask, and for the text a buffer of cchTextMax characters to fill; the
// parent may instead point pszText at a text of its own.
typedef struct tagLVDISPINFOW {
    NMHDR hdr;
    LVITEMW item;
} NMLVDISPINFOW, *LPNMLVDISPINFOW, NMLVDISPINFO, LV_DISPINFO;

// LVN_ODCACHEHINT: the rows an owner-data list is about to ask for.
typedef struct tagNMLVCACHEHINT {
    NMHDR hdr;
    // The range includes both ends: 10 to 19 means ten rows.
    int iFrom;
    int iTo;
} NMLVCACHEHINT, *LPNMLVCACHEHINT;

// ---- the messages as programs write them ----
// The device's SDK writes these as macros; here they are functions of the
// same names and arguments, whose answer a caller may leave unread.
inline int ListView_GetItemCount(HWND w) { return (int)SendMessageW(w, LVM_GETITEMCOUNT, 0, 0); }
// Sends no LVSICF_ flags; ListView_SetItemCountEx passes them, for instance to keep the scroll
// position while an owner-data list grows.
inline void ListView_SetItemCount(HWND w, int count) { SendMessageW(w, LVM_SETITEMCOUNT, (WPARAM)count, 0); }
inline void ListView_SetItemCountEx(HWND w, int count, DWORD flags) {
    SendMessageW(w, LVM_SETITEMCOUNT, (WPARAM)count, (LPARAM)flags);
}
inline BOOL ListView_EnsureVisible(HWND w, int i, BOOL partialOk) {
    return (BOOL)SendMessageW(w, LVM_ENSUREVISIBLE, (WPARAM)i, (LPARAM)partialOk);
}
// The row travels in wParam and only state and stateMask are filled in; the rest of the local
// record, mask included, is indeterminate and must not be read by the message's handler. With data
// LVIS_SELECTED and mask LVIS_SELECTED | LVIS_FOCUSED, the row becomes selected and loses the
// focus. An index of -1 applies the change to all rows.
inline void ListView_SetItemState(HWND w, int i, UINT data, UINT mask) {
    LVITEMW item;
    item.stateMask = mask;
    item.state = data;
    // The address of a local is enough here because SendMessageW returns only after the message
    // has been handled.
    SendMessageW(w, LVM_SETITEMSTATE, (WPARAM)i, (LPARAM)&item);
}
inline UINT ListView_GetItemState(HWND w, int i, UINT mask) {
    return (UINT)SendMessageW(w, LVM_GETITEMSTATE, (WPARAM)i, (LPARAM)mask);
}
// The search begins after start, so -1 includes row 0, and the answer is -1 when nothing matches.
// To walk the selection, pass LVNI_SELECTED and feed each result back as the next start.
inline int ListView_GetNextItem(HWND w, int start, UINT flags) {
    return (int)SendMessageW(w, LVM_GETNEXTITEM, (WPARAM)start, (LPARAM)flags);
}
inline UINT ListView_GetSelectedCount(HWND w) { return (UINT)SendMessageW(w, LVM_GETSELECTEDCOUNT, 0, 0); }
inline BOOL ListView_Update(HWND w, int i) { return (BOOL)SendMessageW(w, LVM_UPDATE, (WPARAM)i, 0); }
inline BOOL ListView_RedrawItems(HWND w, int first, int last) {
    return (BOOL)SendMessageW(w, LVM_REDRAWITEMS, (WPARAM)first, (LPARAM)last);
}
inline int ListView_InsertColumn(HWND w, int i, const LVCOLUMNW* column) {
    return (int)SendMessageW(w, LVM_INSERTCOLUMNW, (WPARAM)i, (LPARAM)column);
}
inline BOOL ListView_SetColumnWidth(HWND w, int i, int cx) {
    return (BOOL)SendMessageW(w, LVM_SETCOLUMNWIDTH, (WPARAM)i, (LPARAM)cx);
}
inline int ListView_GetColumnWidth(HWND w, int i) { return (int)SendMessageW(w, LVM_GETCOLUMNWIDTH, (WPARAM)i, 0); }
// Answers with the image list previously set for which, which a caller that owns it may still have
// to free.
inline HIMAGELIST ListView_SetImageList(HWND w, HIMAGELIST list, int which) {
    return (HIMAGELIST)SendMessageW(w, LVM_SETIMAGELIST, (WPARAM)which, (LPARAM)list);
}
inline HIMAGELIST ListView_GetImageList(HWND w, int which) {
    return (HIMAGELIST)SendMessageW(w, LVM_GETIMAGELIST, (WPARAM)which, 0);
}
// A zero mask in wParam means that style replaces the whole extended set: passing only
// LVS_EX_GRIDLINES also turns LVS_EX_FULLROWSELECT off.
inline DWORD ListView_SetExtendedListViewStyle(HWND w, DWORD style) {
    return (DWORD)SendMessageW(w, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, (LPARAM)style);
}
// Only bits in mask change. With mask LVS_EX_GRIDLINES and style 0, the grid lines go and the
// other extended styles stay.
inline DWORD ListView_SetExtendedListViewStyleEx(HWND w, DWORD mask, DWORD style) {
    return (DWORD)SendMessageW(w, LVM_SETEXTENDEDLISTVIEWSTYLE, (WPARAM)mask, (LPARAM)style);
}
inline DWORD ListView_GetExtendedListViewStyle(HWND w) {
    return (DWORD)SendMessageW(w, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
}
inline int ListView_InsertItem(HWND w, const LVITEMW* item) { return (int)SendMessageW(w, LVM_INSERTITEMW, 0, (LPARAM)item); }
inline BOOL ListView_SetItem(HWND w, const LVITEMW* item) { return (BOOL)SendMessageW(w, LVM_SETITEMW, 0, (LPARAM)item); }
inline BOOL ListView_GetItem(HWND w, LVITEMW* item) { return (BOOL)SendMessageW(w, LVM_GETITEMW, 0, (LPARAM)item); }
// Fills in just the column and the text, since the row is in wParam; the other fields stay
// indeterminate. Text may also be LPSTR_TEXTCALLBACK, which leaves it to the parent to supply.
inline void ListView_SetItemText(HWND w, int i, int subItem, LPWSTR text) {
    LVITEMW item;
    item.iSubItem = subItem;
    item.pszText = text;
    SendMessageW(w, LVM_SETITEMTEXTW, (WPARAM)i, (LPARAM)&item);
}
// size counts characters, not bytes, and includes the terminator. The number of characters copied,
// which the message returns, is dropped here.
inline void ListView_GetItemText(HWND w, int i, int subItem, LPWSTR text, int size) {
    LVITEMW item;
    item.iSubItem = subItem;
    item.cchTextMax = size;
    item.pszText = text;
    SendMessageW(w, LVM_GETITEMTEXTW, (WPARAM)i, (LPARAM)&item);
}
// Later rows move up by one, so a loop that deletes several rows should run from the highest index
// down.
inline BOOL ListView_DeleteItem(HWND w, int i) { return (BOOL)SendMessageW(w, LVM_DELETEITEM, (WPARAM)i, 0); }
inline BOOL ListView_DeleteAllItems(HWND w) { return (BOOL)SendMessageW(w, LVM_DELETEALLITEMS, 0, 0); }
inline BOOL ListView_GetItemRect(HWND w, int i, RECT* rect, int part) {
    // The rectangle carries the request in and the answer out: left holds the LVIR_ code until the
    // control overwrites it with a coordinate. The test guards only this write; the message is
    // sent with a null rect as well.
    if (rect != NULL) rect->left = part;
    return (BOOL)SendMessageW(w, LVM_GETITEMRECT, (WPARAM)i, (LPARAM)rect);
}
inline int ListView_HitTest(HWND w, LVHITTESTINFO* info) { return (int)SendMessageW(w, LVM_HITTEST, 0, (LPARAM)info); }
inline int ListView_GetTopIndex(HWND w) { return (int)SendMessageW(w, LVM_GETTOPINDEX, 0, 0); }
inline int ListView_GetCountPerPage(HWND w) { return (int)SendMessageW(w, LVM_GETCOUNTPERPAGE, 0, 0); }
// dx and dy are amounts to move by, not positions, and may be negative; the casts keep the sign
// for a handler that converts back to int.
inline BOOL ListView_Scroll(HWND w, int dx, int dy) { return (BOOL)SendMessageW(w, LVM_SCROLL, (WPARAM)dx, (LPARAM)dy); }

#endif
