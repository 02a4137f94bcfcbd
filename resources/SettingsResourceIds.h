/* Resource numbers of the settings program (MorvikSettings.exe).
 *
 * Shared by MorvikSettings.rc and the program's code, so it holds nothing but
 * #define lines: the device's resource compiler, windres and a C or C++03
 * compiler all read it. The splash window's icon is IDI_MORVIK of
 * ResourceIds.h, at the same number in both programs.
 */
#ifndef MORVIK_SETTINGS_RESOURCE_IDS_H
#define MORVIK_SETTINGS_RESOURCE_IDS_H

/* The main dialog and its two controls. */
#define IDD_SETTINGS_MAIN       107
#define IDC_DESCRIPTION         1028    /* the selected button's description; pressed, its setup */
#define IDC_BUTTON_LIST         2001    /* the list of buttons (made in code) */

/* The menu bar: its resource and its menu share the number; each soft key
 * opens a pop-up of the menu, which the program fills in code. */
#define IDR_SETTINGS_MENUBAR    20000
#define IDM_LEFT_SOFTKEY        20001
#define IDM_RIGHT_SOFTKEY       20002
#define IDM_LEFT_PLACEHOLDER    20003
#define IDM_RIGHT_PLACEHOLDER   20004
#define IDS_LEFT_SOFTKEY        20005
#define IDS_RIGHT_SOFTKEY       20006

/* The rows of the button list: images 0 to 7 of its image list, in order.
 * IDI_ANY_KEY is also the icon of the shell registrations the program writes
 * ("MorvikSettings.exe, -10000"). */
#define IDI_ANY_KEY             10000
#define IDI_ROW_VOLUME_UP       10001
#define IDI_ROW_VOLUME_DOWN     10002
#define IDI_ROW_TALK            10003
#define IDI_ROW_END             10004
#define IDI_ROW_START_KEY       10005   /* the Windows key with the Win modifier */
#define IDI_ROW_RECORD          10006   /* F6 with the Win modifier */
#define IDI_ROW_ACTION          10007   /* Enter, the centre of the direction pad */

#endif
