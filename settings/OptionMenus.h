// The device-wide settings as sub-menus of the right soft key's pop-up:
// language, charge sensor, critical charge, volume keys, orientations and
// general options. Each command changes the edited configuration at once;
// the file is written only when the person saves.
#ifndef MORVIK_SETTINGS_OPTIONMENUS_H
#define MORVIK_SETTINGS_OPTIONMENUS_H

#include "MorvikPlatform.h"
#include "config/LanguageFile.h"

enum {
    // The languages have a block of their own: the language file may list
    // 31, and no other command of the main dialog lies in the block.
    LANGUAGE_FIRST_ID = 21300,
    LANGUAGE_LAST_ID = LANGUAGE_FIRST_ID + MAX_LANGUAGES - 1,
    CHARGE_SENSOR_FIRST_ID = 21110,
    CRITICAL_CHARGE_FIRST_ID = 21120,
    VOLUME_ON_DESKTOP_ID = 21141,
    VOLUME_IN_PHONE_APP_ID = 21142,
    VOLUME_IN_CALL_ID = 21143,
    OPTION_NOTIFY_ID = 21150,
    OPTION_HOLD_AT_RELEASE_ID = 21151,
    OPTION_CLOCK_ON_WAKE_ID = 21152,
    OPTION_QUICK_SWITCH_ID = 21153,
    OPTION_END_HANGS_UP_ID = 21103,
    ORIENTATION_FIRST_ID = 21161,
    // The volume sub-menu's place in the right pop-up, by which it is greyed.
    VOLUME_MENU_POSITION = 3
};

// Appends the six sub-menus to the right soft key's pop-up, in order.
void BuildOptionMenus(HMENU rightPopUp);
// Handles one of the sub-menus' commands; false for any other id.
bool OptionCommand(UINT id);
// All radio marks from the configuration, then the three updates below.
void ApplyOptionMarks();
// Check marks from the bits, and grey where no button the items concern is taken over.
void UpdateVolumeMenu();
void UpdateOptionsMenu();
void UpdateOrientationMenu();

#endif
