/* Resource numbers of the menus and menu bars that the stand-in's tests load,
 * with the numbers of the device's resource headers that the script needs
 * (the menu item types; the SHMENUBAR type and the tool bar's states and
 * styles are in resources/ResourceStyles.h),
 * which only the resource compiler reads: C++ has them from the platform's
 * header. #define lines only: windres and the C++ tests both read it. */
#ifndef MORVIK_TEST_MENU_RESOURCES_H
#define MORVIK_TEST_MENU_RESOURCES_H

#ifdef RC_INVOKED
/* The menu bar's names come with the programs' resource styles. */
#include "ResourceStyles.h"
#define MFT_RADIOCHECK 0x0200
#define MFT_SEPARATOR 0x0800
#define MFS_CHECKED 0x0008
#define MFS_GRAYED 0x0003
#endif

/* A context menu: one pop-up of items, a separator, a sub-menu. */
#define IDM_CONTEXT 300
#define IDM_OPEN 301
#define IDM_OPEN_WITH 302
#define IDM_SORT_NAME 303
#define IDM_SORT_DATE 304
#define IDM_SORT_SIZE 305
#define IDM_DELETE 306

/* The same kinds of item in the extended template. */
#define IDM_EXTENDED 310
#define IDM_RADIO_ONE 311
#define IDM_RADIO_TWO 312

/* A menu bar of two soft keys, each with a pop-up that holds a placeholder,
 * as a program fills them in code. */
#define IDR_BAR 20000
#define IDM_BAR_LEFT 20001
#define IDM_BAR_RIGHT 20002
#define IDM_LEFT_PLACEHOLDER 20003
#define IDM_RIGHT_PLACEHOLDER 20004
#define IDS_BAR_LEFT 20005
#define IDS_BAR_RIGHT 20006

/* A menu bar whose left soft key is a command and whose right one opens a menu. */
#define IDR_COMMAND_BAR 400
#define IDM_DONE 401
#define IDM_MORE 402
#define IDM_MORE_HELP 403
#define IDS_DONE 404
#define IDS_MORE 405

#endif
