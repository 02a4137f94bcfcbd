/* Resource numbers of the button service (Morvik.exe).
 *
 * Shared by Morvik.rc and the service's code, so it holds nothing but
 * #define lines: the device's resource compiler, windres and a C or C++03
 * compiler all read it.
 */
#ifndef MORVIK_RESOURCE_IDS_H
#define MORVIK_RESOURCE_IDS_H

/* The service's own icon: the class icon of the tool windows, the splash
 * window's picture (at 48 x 48) and the icon of the action notices. */
#define IDI_MORVIK              105

/* Tool windows and notices. */
#define IDI_TASK_CLOSE          11000   /* close mark on a task manager row */
#define IDI_MEMORY              11001   /* memory header cell, memory window titles */
#define IDI_BATTERY             11002   /* battery header cell */
#define IDI_TODAY               11003   /* the "Today" row of the task manager */
#define IDI_KEEP_AWAKE          11004   /* notice shown while the device is kept awake */

/* Hardware keys. The service does not load these itself: shell registrations
 * of application buttons point at them ("\windows\Morvik.exe, -10001"), and
 * the setup removes such registrations by these numbers. */
#define IDI_KEY_VOLUME_UP       10001
#define IDI_KEY_VOLUME_DOWN     10002
#define IDI_KEY_GREEN           10003   /* talk */
#define IDI_KEY_RED             10004   /* end */
#define IDI_KEY_ACTION          10005   /* centre of the direction pad */
#define IDI_KEY_RECORD          10006   /* voice recorder */

#endif
