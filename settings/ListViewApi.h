// The list view's part of the common controls, as the device's headers
// declare it, for a host build whose stand-in does not declare the control
// yet. Where the platform's header has it (the device, the device check, a
// stand-in with the control) this adds nothing.
#ifndef MORVIK_SETTINGS_LISTVIEWAPI_H
#define MORVIK_SETTINGS_LISTVIEWAPI_H

#include "MorvikPlatform.h"

#ifndef LVM_FIRST

#define WC_LISTVIEWW L"SysListView32"
#define WC_LISTVIEW WC_LISTVIEWW

#define LVS_REPORT 0x0001
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVS_SHAREIMAGELISTS 0x0040
#define LVS_OWNERDATA 0x1000
#define LVS_NOCOLUMNHEADER 0x4000
#define LVS_EX_FULLROWSELECT 0x00000020

#define LVM_FIRST 0x1000
#define LVM_SETIMAGELIST (LVM_FIRST + 3)
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_GETNEXTITEM (LVM_FIRST + 12)
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)
#define LVM_UPDATE (LVM_FIRST + 42)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)
#define LVM_SETITEMCOUNT (LVM_FIRST + 47)
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)
#define LVM_INSERTCOLUMNW (LVM_FIRST + 97)

#define LVSIL_SMALL 1
#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVIF_TEXT 0x0001
#define LVIF_IMAGE 0x0002
#define LVIF_STATE 0x0008
#define LVNI_ALL 0x0000
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002
#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCFMT_LEFT 0x0000

#define LVN_FIRST (0U - 100U)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_ITEMACTIVATE (LVN_FIRST - 14)
#define LVN_GETDISPINFOW (LVN_FIRST - 77)

struct tagLVITEMW {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
};
typedef struct tagLVITEMW LVITEMW;
typedef struct tagLVITEMW LVITEM;

struct tagLVCOLUMNW {
    UINT mask;
    int fmt;
    int cx;
    LPWSTR pszText;
    int cchTextMax;
    int iSubItem;
    int iImage;
    int iOrder;
};
typedef struct tagLVCOLUMNW LVCOLUMNW;
typedef struct tagLVCOLUMNW LVCOLUMN;

struct tagLVDISPINFOW {
    NMHDR hdr;
    LVITEMW item;
};
typedef struct tagLVDISPINFOW NMLVDISPINFOW;

struct tagNMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};
typedef struct tagNMLISTVIEW NMLISTVIEW;

#endif

// The shell's tap and hold on a control, which it tells the parent in WM_NOTIFY.
#ifndef GN_CONTEXTMENU
#define GN_CONTEXTMENU 1000
struct tagNMRGINFO {
    NMHDR hdr;
    POINT ptAction;
    DWORD dwItemSpec;
};
typedef struct tagNMRGINFO NMRGINFO;
#endif

#endif
