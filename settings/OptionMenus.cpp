/*
 * Builds the option sub-menus, keeps their marks in step with the edited configuration and carries
 * out their commands. A command id is a base plus an index, or is looked up in a table that pairs
 * it with a bit. OptionCommand changes the configuration first and then redraws the marks from it.
 * BuildOptionMenus has to run before marks can show, since it stores the menu handles that the
 * update functions use.
 */
#include "settings/OptionMenus.h"

#include "config/PlatformProbes.h"
#include "settings/ButtonList.h"
#include "settings/DescriptionField.h"
#include "settings/SettingsConfig.h"
#include "settings/SettingsProgram.h"

// The STRING_FIRST_ values are bases for runs of consecutive texts: the five critical charges use
// 620 to 624, standing for 0, 5, 10, 15 and 20. Adding a choice needs both a higher count and a
// text at the next number.
enum {
    STRING_LANGUAGE_MENU = 321,
    STRING_CHARGE_SENSOR_MENU = 326,
    STRING_CRITICAL_CHARGE_MENU = 327,
    STRING_VOLUME_MENU = 625,
    STRING_ORIENTATION_MENU = 643,
    STRING_OPTIONS_MENU = 642,
    STRING_FIRST_CHARGE_SENSOR = 610,
    STRING_FIRST_CRITICAL_CHARGE = 620,
    STRING_FIRST_ORIENTATION = 644,
    STRING_LANGUAGE_NOTICE = 342,
    STRING_LANGUAGE_NOTICE_CAPTION = 343,
    CHARGE_SENSORS = 3,
    CRITICAL_CHARGES = 5,
    CRITICAL_CHARGE_STEP = 5,
    ORIENTATIONS = 4,
    DEFAULT_ORIENTATIONS = 0x1 | 0x2 | 0x8
};

// The handles are borrowed: each sub-menu belongs to the pop-up it was appended to and is
// destroyed with it. A handle is null when its menu could not be created.
struct OptionMenusState {
    HMENU language;
    HMENU chargeSensor;
    HMENU criticalCharge;
    HMENU volume;
    HMENU orientation;
    HMENU options;
};
PROCESS_LOCAL(OptionMenusState, g_menus);

// An item of a check-marked sub-menu and the bit it stands for.
struct BitItem {
    UINT id;
    WORD bit;
    WORD text;
};
// The desktop item must stay first, because BuildOptionMenus appends just the first entry on a
// device without a phone.
static const BitItem kVolumeItems[] = {
    {VOLUME_ON_DESKTOP_ID, VOPT_ON_DESKTOP, 626},
    {VOLUME_IN_PHONE_APP_ID, VOPT_IN_PHONE_APP, 627},
    {VOLUME_IN_CALL_ID, VOPT_IN_CALL, 628},
};
static const BitItem kOptionItems[] = {
    {OPTION_HOLD_AT_RELEASE_ID, OPT_HOLD_AT_RELEASE, 328},
    {OPTION_END_HANGS_UP_ID, OPT_END_HANGS_UP, 325},
    {OPTION_NOTIFY_ID, OPT_NOTIFY, 640},
    {OPTION_CLOCK_ON_WAKE_ID, OPT_CLOCK_ON_WAKE, 329},
    {OPTION_QUICK_SWITCH_ID, OPT_QUICK_SWITCH, 641},
};
// Indexed by the command's distance from ORIENTATION_FIRST_ID: id 21163 gives index 2 and so bit
// 0x4.
static const WORD kOrientationBits[ORIENTATIONS] = {0x1, 0x2, 0x4, 0x8};

static const size_t kVolumeItemCount = sizeof kVolumeItems / sizeof kVolumeItems[0];
static const size_t kOptionItemCount = sizeof kOptionItems / sizeof kOptionItems[0];

static HMENU AppendSubMenu(HMENU into, WORD caption) {
    HMENU menu = CreatePopupMenu();
    if (menu != NULL) AppendMenuW(into, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), GetString(caption));
    return menu;
}

static void AppendNumbered(HMENU menu, UINT firstId, WORD firstText, int count) {
    for (int i = 0; i < count; ++i)
        AppendMenuW(menu, MF_STRING, firstId + static_cast<UINT>(i), GetString(static_cast<WORD>(firstText + i)));
}

// The order of the sub-menus matters. Volume comes fourth, which is position 3 counted from zero,
// and UpdateVolumeMenu greys it by VOLUME_MENU_POSITION; a sub-menu put in front of it needs that
// constant changed too.
void BuildOptionMenus(HMENU rightPopUp) {
    OptionMenusState* menus = g_menus.Get();
    menus->language = AppendSubMenu(rightPopUp, STRING_LANGUAGE_MENU);
    for (int i = 0; i < LanguageCount(); ++i)
        AppendMenuW(menus->language, MF_STRING, LANGUAGE_FIRST_ID + static_cast<UINT>(i), LanguageAt(i)->name);
    menus->chargeSensor = AppendSubMenu(rightPopUp, STRING_CHARGE_SENSOR_MENU);
    AppendNumbered(menus->chargeSensor, CHARGE_SENSOR_FIRST_ID, STRING_FIRST_CHARGE_SENSOR, CHARGE_SENSORS);
    menus->criticalCharge = AppendSubMenu(rightPopUp, STRING_CRITICAL_CHARGE_MENU);
    AppendNumbered(menus->criticalCharge, CRITICAL_CHARGE_FIRST_ID, STRING_FIRST_CRITICAL_CHARGE, CRITICAL_CHARGES);
    menus->volume = AppendSubMenu(rightPopUp, STRING_VOLUME_MENU);
    // Without a phone there are no calls and no phone program to be in.
    size_t volumeItems = IsPhoneDevice() ? kVolumeItemCount : 1;
    for (size_t i = 0; i < volumeItems; ++i)
        AppendMenuW(menus->volume, MF_STRING, kVolumeItems[i].id, GetString(kVolumeItems[i].text));
    menus->orientation = AppendSubMenu(rightPopUp, STRING_ORIENTATION_MENU);
    AppendNumbered(menus->orientation, ORIENTATION_FIRST_ID, STRING_FIRST_ORIENTATION, ORIENTATIONS);
    menus->options = AppendSubMenu(rightPopUp, STRING_OPTIONS_MENU);
    for (size_t i = 0; i < kOptionItemCount; ++i)
        AppendMenuW(menus->options, MF_STRING, kOptionItems[i].id, GetString(kOptionItems[i].text));
}

// CheckMenuRadioItem clears the other marks in the range it is given, so the range spans the whole
// menu. For a null menu GetMenuItemCount gives -1, and the function returns without marking.
static void MarkRadio(HMENU menu, int position) {
    int count = GetMenuItemCount(menu);
    if (menu == NULL || count <= 0) return;
    CheckMenuRadioItem(menu, 0, static_cast<UINT>(count - 1), static_cast<UINT>(position), MF_BYPOSITION);
}

// A language that is not listed shows as the first one; the configuration itself is not changed
// here.
static int ConfiguredLanguageIndex() {
    WORD language = SettingsConfig()->Language;
    for (int i = 0; i < LanguageCount(); ++i)
        if (LanguageAt(i)->id == language) return i;
    return 0;
}

// 15 gives position 3. A value that is no multiple of 5, such as 12, or one beyond the last
// choice, such as 25, gives position 0, while the configuration keeps its number.
static int CriticalChargeIndex() {
    WORD charge = SettingsConfig()->CriticalCharge;
    if (charge % CRITICAL_CHARGE_STEP != 0 || charge / CRITICAL_CHARGE_STEP >= CRITICAL_CHARGES) return 0;
    return charge / CRITICAL_CHARGE_STEP;
}

void ApplyOptionMarks() {
    OptionMenusState* menus = g_menus.Get();
    const ButtonConfig* config = SettingsConfig();
    MarkRadio(menus->language, ConfiguredLanguageIndex());
    MarkRadio(menus->chargeSensor, config->ChargeSensor < CHARGE_SENSORS ? config->ChargeSensor : 0);
    MarkRadio(menus->criticalCharge, CriticalChargeIndex());
    UpdateVolumeMenu();
    UpdateOptionsMenu();
    UpdateOrientationMenu();
}

// Whether some entry of the button with this virtual key (any modifiers) is taken over.
static bool TakenOver(BYTE virtualKey) {
    const ButtonConfig* config = SettingsConfig();
    // The entries of keys and modes run in parallel, so one index serves both. A disabled button
    // counts as taken over, since its mode is not ModeSystem either.
    for (int i = 0; i < ButtonCount(); ++i)
        if ((config->keys[i].keyCode & KEYCODE_VK_MASK) == virtualKey && ButtonList()->modes[i] != ModeSystem)
            return true;
    return false;
}

static void CheckBit(HMENU menu, UINT id, WORD bits, WORD bit) {
    CheckMenuItem(menu, id, MF_BYCOMMAND | ((bits & bit) != 0 ? MF_CHECKED : MF_UNCHECKED));
}

// Greys in two places: the sub-menu's entry in the right pop-up and the items themselves. Greying
// leaves the bits alone, so the choices reappear unchanged once a volume button is in use again.
void UpdateVolumeMenu() {
    OptionMenusState* menus = g_menus.Get();
    bool inUse = TakenOver(KEY_VOLUME_UP) || TakenOver(KEY_VOLUME_DOWN);
    UINT state = inUse ? MF_ENABLED : MF_GRAYED;
    HMENU right = SettingsProgram()->rightMenu;
    if (right != NULL) EnableMenuItem(right, VOLUME_MENU_POSITION, MF_BYPOSITION | state);
    if (menus->volume == NULL) return;
    WORD bits = SettingsConfig()->VOptions;
    // This loop covers the phone items even where they were not appended; the menu calls find no
    // such id then and change nothing.
    for (size_t i = 0; i < kVolumeItemCount; ++i) {
        EnableMenuItem(menus->volume, kVolumeItems[i].id, MF_BYCOMMAND | state);
        CheckBit(menus->volume, kVolumeItems[i].id, bits, kVolumeItems[i].bit);
    }
}

// Of these items only the one for the end key depends on a button, so it alone is greyed; its mark
// still follows its bit.
void UpdateOptionsMenu() {
    OptionMenusState* menus = g_menus.Get();
    if (menus->options == NULL) return;
    UINT endState = TakenOver(KEY_END) ? MF_ENABLED : MF_GRAYED;
    EnableMenuItem(menus->options, OPTION_END_HANGS_UP_ID, MF_BYCOMMAND | endState);
    WORD bits = SettingsConfig()->Options;
    for (size_t i = 0; i < kOptionItemCount; ++i) CheckBit(menus->options, kOptionItems[i].id, bits, kOptionItems[i].bit);
}

// Besides drawing marks this can change the configuration. Switching off the last orientation, for
// example 0x2 ^ 0x2 = 0, brings back 0x1 | 0x2 | 0x8 = 0xB, so three items become marked. The
// repair stands before the menu test and so takes place even without a menu.
void UpdateOrientationMenu() {
    ButtonConfig* config = SettingsConfig();
    // No orientation at all would leave the rotate actions nothing to turn to.
    if (config->Orientation == 0) config->Orientation = DEFAULT_ORIENTATIONS;
    HMENU menu = g_menus->orientation;
    if (menu == NULL) return;
    for (int i = 0; i < ORIENTATIONS; ++i)
        CheckBit(menu, ORIENTATION_FIRST_ID + static_cast<UINT>(i), config->Orientation, kOrientationBits[i]);
}

// The index must be below LanguageCount(), which OptionCommand checks before the call. The new id
// is stored before the notice opens, and the mark moves once the notice is closed.
static void ChooseLanguage(int index) {
    SettingsConfig()->Language = LanguageAt(index)->id;
    // The program's own texts stay in the language it started with.
    MessageBoxW(NULL, GetString(STRING_LANGUAGE_NOTICE), GetString(STRING_LANGUAGE_NOTICE_CAPTION),
                MB_OK | MB_TOPMOST);
    MarkRadio(g_menus->language, index);
}

// Flips the bit only when the id is in the table. OptionCommand relies on this: it calls the
// function as a condition, and an id from elsewhere must pass through with the bits untouched.
static bool ToggleListed(UINT id, const BitItem* items, size_t count, WORD* bits) {
    for (size_t i = 0; i < count; ++i) {
        if (items[i].id != id) continue;
        *bits = static_cast<WORD>(*bits ^ items[i].bit);
        return true;
    }
    return false;
}

// Each range is half open, from its base up to base plus count, and the offset is the index. Id
// 21123 is offset 3, so CriticalCharge becomes 3 * 5 = 15 and position 3 is marked. The two
// ToggleListed tests already change the configuration while being evaluated, so their branches
// only bring the display up to date.
bool OptionCommand(UINT id) {
    ButtonConfig* config = SettingsConfig();
    OptionMenusState* menus = g_menus.Get();
    if (id >= LANGUAGE_FIRST_ID && id < LANGUAGE_FIRST_ID + static_cast<UINT>(LanguageCount())) {
        ChooseLanguage(static_cast<int>(id - LANGUAGE_FIRST_ID));
    } else if (id >= CHARGE_SENSOR_FIRST_ID && id < CHARGE_SENSOR_FIRST_ID + CHARGE_SENSORS) {
        config->ChargeSensor = static_cast<WORD>(id - CHARGE_SENSOR_FIRST_ID);
        MarkRadio(menus->chargeSensor, config->ChargeSensor);
    } else if (id >= CRITICAL_CHARGE_FIRST_ID && id < CRITICAL_CHARGE_FIRST_ID + CRITICAL_CHARGES) {
        config->CriticalCharge = static_cast<WORD>((id - CRITICAL_CHARGE_FIRST_ID) * CRITICAL_CHARGE_STEP);
        MarkRadio(menus->criticalCharge, static_cast<int>(id - CRITICAL_CHARGE_FIRST_ID));
    } else if (ToggleListed(id, kVolumeItems, kVolumeItemCount, &config->VOptions)) {
        UpdateVolumeMenu();
        RefreshDescription();
    } else if (id >= ORIENTATION_FIRST_ID && id < ORIENTATION_FIRST_ID + ORIENTATIONS) {
        // May leave 0 for a moment; UpdateOrientationMenu, called next, replaces that with the
        // default set.
        config->Orientation = static_cast<WORD>(config->Orientation ^ kOrientationBits[id - ORIENTATION_FIRST_ID]);
        UpdateOrientationMenu();
    } else if (ToggleListed(id, kOptionItems, kOptionItemCount, &config->Options)) {
        UpdateOptionsMenu();
        RefreshDescription();
    } else {
        return false;
    }
    return true;
}
