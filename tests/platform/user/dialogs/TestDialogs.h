/* Resource numbers of the dialog manager's test script, TestDialogs.rc:
 * read by windres and by the tests, so #define lines only. */
#ifndef MORVIK_TEST_DIALOGS_H
#define MORVIK_TEST_DIALOGS_H

#define IDD_FORM        100
#define IDD_EXTENDED    101
#define IDD_GALLERY     102
#define IDI_TEST        200
/* More icons, for the small images of a list view's rows. */
#define IDI_GREEN       201
#define IDI_RED         202
#define IDI_ACTION      203
#define IDI_RECORD      204

/* The form: a name, a check box, a group of three radio buttons, a hidden and
 * a disabled button, a number, OK and Cancel. */
#define IDC_LABEL       1000
#define IDC_NAME        1001
#define IDC_REMEMBER    1002
#define IDC_SMALL       1003
#define IDC_LARGE       1004
#define IDC_HUGE        1005
#define IDC_HIDDEN      1006
#define IDC_OFF         1007
#define IDC_COUNT       1008

/* The extended dialog. */
#define IDC_BOLD        1100
#define IDC_ICON        1101

/* The gallery: each control in its states. */
#define IDC_PUSH        1200
#define IDC_DEFAULT     1201
#define IDC_PRESSED     1202
#define IDC_PUSH_OFF    1203
#define IDC_CHECK       1204
#define IDC_CHECKED     1205
#define IDC_MIXED       1206
#define IDC_CHECK_OFF   1207
#define IDC_ONE         1208
#define IDC_TWO         1209
#define IDC_GROUP       1210
#define IDC_LEFT        1211
#define IDC_CENTRE      1212
#define IDC_RIGHT       1213
#define IDC_TEXT        1214
#define IDC_CARET       1215
#define IDC_SELECTED    1216
#define IDC_PASSWORD    1217
#define IDC_LINES       1218
#define IDC_PICTURE     1219
#define IDC_EDIT_OFF    1220
#define IDC_DESCRIPTION 1221

#endif
