// The string numbers of the language file, with the arguments the programs
// format each of them with. The checked formatter takes its signatures from
// here, and the language file is checked against it.
#include "config/StringNumbers.h"

const char NOT_A_FORMAT[] = "-";

namespace {

const StringNumberInfo kStringNumbers[] = {
    // languages
    {0, NOT_A_FORMAT},    // the language's own name
    // splash window
    {1, NOT_A_FORMAT},    // line under the splash banner (the language of the texts)
    // settings program start-up
    {50, NOT_A_FORMAT},   // notice when the program is installed on a storage card
    // names of the hardware buttons
    {100, NOT_A_FORMAT},  // Volume up
    {101, NOT_A_FORMAT},  // Volume down
    {102, NOT_A_FORMAT},  // Talk
    {103, NOT_A_FORMAT},  // End
    {104, NOT_A_FORMAT},  // Left soft key
    {105, NOT_A_FORMAT},  // Right soft key
    {106, "i"},           // a button without a name of its own, with its key code
    {107, NOT_A_FORMAT},  // the Enter key of the navigation pad
    {108, NOT_A_FORMAT},  // Left arrow
    {109, NOT_A_FORMAT},  // Up arrow
    {110, NOT_A_FORMAT},  // Right arrow
    {111, NOT_A_FORMAT},  // Down arrow
    {112, NOT_A_FORMAT},  // the Windows key with the Win modifier
    {113, NOT_A_FORMAT},  // F6 with the Win modifier
    // names of built-in actions; the action menu formats each with the action number, which only 550 shows
    {150, "i"},           // name of action 28
    {151, "i"},           // name of action 29
    {152, "i"},           // name of action 30
    // titles of the action list of the button setup, and names of built-in actions
    {200, NOT_A_FORMAT},  // no action (the settings program's name for action 0)
    {201, NOT_A_FORMAT},  // start a program
    {202, NOT_A_FORMAT},  // keystroke Enter
    {203, NOT_A_FORMAT},  // keystroke Escape
    {204, NOT_A_FORMAT},  // keystroke Up
    {205, NOT_A_FORMAT},  // keystroke Down
    {206, NOT_A_FORMAT},  // keystroke Left
    {207, NOT_A_FORMAT},  // keystroke Right
    {208, "i"},           // name of action 8
    {209, "i"},           // name of action 9
    {210, "i"},           // name of action 1
    {211, "i"},           // name of action 2
    {212, "i"},           // name of action 24
    {213, "i"},           // name of action 25
    {214, "i"},           // name of action 26
    {215, "i"},           // name of action 27
    {216, NOT_A_FORMAT},  // keystroke Page Up
    {217, NOT_A_FORMAT},  // keystroke Page Down
    {218, "i"},           // name of action 37
    {220, "i"},           // name of action 3
    {221, "i"},           // name of action 4
    {222, "i"},           // name of action 5
    {223, "i"},           // name of action 6
    {224, "i"},           // name of action 7
    {225, "i"},           // name of action 10
    {226, "i"},           // name of action 11
    {227, "i"},           // name of action 12
    {228, "i"},           // name of action 13
    {229, "i"},           // name of action 14
    {230, "i"},           // name of action 15
    {231, "i"},           // name of action 16
    {232, "i"},           // name of action 17
    {233, "i"},           // name of action 18
    {234, "i"},           // name of action 22
    {235, "i"},           // name of action 19
    {236, "i"},           // name of action 20: suspend, or switch the display back on
    {237, "i"},           // name of action 21
    {238, "i"},           // name of action 23
    // application buttons offered as keystrokes, formatted with the button's number 1 to 15
    {239, "i"},           // App button %d
    // gesture texts the action list has no entry for
    {240, NOT_A_FORMAT},  // the button sends its own key
    {241, "i"},           // a keystroke the action list does not offer, with its key code
    {242, NOT_A_FORMAT},  // a program action without a program
    {243, NOT_A_FORMAT},  // any other action the list does not know
    // names of built-in actions
    {244, "i"},           // name of action 31
    {245, "i"},           // name of action 32
    {246, "i"},           // name of action 33
    {247, "i"},           // name of action 34
    {248, "i"},           // name of action 35
    {249, "i"},           // name of action 36
    // button descriptions (main dialog and summary file)
    {250, NOT_A_FORMAT},  // a button left to the system
    {251, NOT_A_FORMAT},  // a button taken over that does nothing
    {252, NOT_A_FORMAT},  // first line for the End key when it hangs up calls
    {253, NOT_A_FORMAT},  // first line for a volume key with volume-key exceptions
    {260, NOT_A_FORMAT},  // slot 0, followed by the action
    {261, NOT_A_FORMAT},  // slot 1
    {262, NOT_A_FORMAT},  // slot 2
    {268, NOT_A_FORMAT},  // slot 3
    {269, NOT_A_FORMAT},  // a mode the program does not know
    {270, "s"},           // warning when the Windows key is taken over: the names of the buttons with the Win modifier left to the system
    // button setup dialog and common buttons
    {290, NOT_A_FORMAT},  // mode: left to the system
    {291, NOT_A_FORMAT},  // mode: taken over and disabled
    {292, NOT_A_FORMAT},  // mode: taken over with actions
    {300, NOT_A_FORMAT},  // gesture slot 0
    {301, NOT_A_FORMAT},  // gesture slot 1
    {302, NOT_A_FORMAT},  // gesture slot 2
    {303, NOT_A_FORMAT},  // gesture slot 3
    {310, NOT_A_FORMAT},  // label of the program arguments
    {311, NOT_A_FORMAT},  // OK button of the dialogs
    {312, "i"},           // Cancel button of the dialogs; also the name of action 0, the first row of the action menu
    {313, NOT_A_FORMAT},  // key reader: caption and confirm button
    // main dialog menus and messages
    {320, NOT_A_FORMAT},  // left soft key
    {321, NOT_A_FORMAT},  // language sub-menu
    {323, NOT_A_FORMAT},  // Task manager exceptions...
    {324, NOT_A_FORMAT},  // Add button...
    {325, NOT_A_FORMAT},  // option: End hangs up calls
    {326, NOT_A_FORMAT},  // charge sensor sub-menu
    {327, NOT_A_FORMAT},  // critical charge sub-menu
    {328, NOT_A_FORMAT},  // option: hold runs at release
    {329, NOT_A_FORMAT},  // option: clock on wake-up
    {332, NOT_A_FORMAT},  // Save and quit
    {333, NOT_A_FORMAT},  // Quit without saving
    {334, NOT_A_FORMAT},  // About...
    {335, NOT_A_FORMAT},  // Export summary
    {336, NOT_A_FORMAT},  // Action menu contents...
    {339, NOT_A_FORMAT},  // right soft key
    {340, NOT_A_FORMAT},  // question after saving when a restart is advised
    {341, NOT_A_FORMAT},  // caption of the restart question
    {342, NOT_A_FORMAT},  // notice after a language was chosen
    {343, NOT_A_FORMAT},  // caption of the language notice
    // program picker
    {350, NOT_A_FORMAT},  // the root folder
    {351, NOT_A_FORMAT},  // the Start menu folder
    {352, NOT_A_FORMAT},  // soft key of the places menu
    // task manager exceptions editor
    {360, NOT_A_FORMAT},  // instruction above the list
    // settings summary file
    {400, NOT_A_FORMAT},  // caption of the message after the export
    {401, "s"},           // message after the export, with the folder (ends with a backslash)
    {402, "s"},           // message when the summary file could not be written, with the folder (ends with a backslash)
    {410, NOT_A_FORMAT},  // first line of the file
    {411, "ss"},          // date and time of the export
    {412, NOT_A_FORMAT},  // heading of the buttons
    {413, "si"},          // one button: its name and key code
    {420, NOT_A_FORMAT},  // heading of the task manager exceptions
    {421, NOT_A_FORMAT},  // heading of the device-wide settings
    // action notices
    {500, NOT_A_FORMAT},  // title of every notice
    {501, NOT_A_FORMAT},  // Switching Bluetooth on...
    {502, NOT_A_FORMAT},  // Switching Bluetooth off...
    {503, NOT_A_FORMAT},  // switching to vibrate
    {504, NOT_A_FORMAT},  // switching the sound on
    {505, NOT_A_FORMAT},  // Restarting the device...
    {506, NOT_A_FORMAT},  // Disconnecting data connections...
    {507, NOT_A_FORMAT},  // stays while keep-awake mode is on
    {508, NOT_A_FORMAT},  // Switching wireless LAN on...
    {509, NOT_A_FORMAT},  // Switching wireless LAN off...
    // service errors
    {550, "i"},           // name and error text of an action number above 37, with the number
    {551, NOT_A_FORMAT},  // caption of the service's error boxes
    {552, NOT_A_FORMAT},  // a program could not be started; the path follows directly
    // memory and storage window
    {570, "f"},           // a figure in megabytes
    {571, NOT_A_FORMAT},  // program memory title
    {572, NOT_A_FORMAT},  // Total
    {573, NOT_A_FORMAT},  // Used
    {574, NOT_A_FORMAT},  // Free
    {575, NOT_A_FORMAT},  // object store title
    {576, NOT_A_FORMAT},  // figure of a card whose space cannot be read
    // key reader dialog
    {600, NOT_A_FORMAT},  // instruction
    {601, NOT_A_FORMAT},  // Shift Key
    {602, NOT_A_FORMAT},  // Ctrl Key
    {603, NOT_A_FORMAT},  // Win Key
    {604, NOT_A_FORMAT},  // Alt Key
    {605, NOT_A_FORMAT},  // label of the key code
    // option menus: charge sensor
    {610, NOT_A_FORMAT},  // the battery's percentage
    {611, NOT_A_FORMAT},  // the battery's level flags alone
    {612, NOT_A_FORMAT},  // full while the charging flag stays set
    // option menus: critical charge level
    {620, NOT_A_FORMAT},  // 0 percent
    {621, NOT_A_FORMAT},  // 5 percent
    {622, NOT_A_FORMAT},  // 10 percent
    {623, NOT_A_FORMAT},  // 15 percent
    {624, NOT_A_FORMAT},  // 20 percent
    // option menus: volume keys
    {625, NOT_A_FORMAT},  // sub-menu
    {626, NOT_A_FORMAT},  // Normal on Today screen
    {627, NOT_A_FORMAT},  // Normal in phone program
    {628, NOT_A_FORMAT},  // Normal during calls
    // option menus: general options and screen rotation
    {640, NOT_A_FORMAT},  // option: notices while actions work
    {641, NOT_A_FORMAT},  // option: quick switch
    {642, NOT_A_FORMAT},  // general options sub-menu
    {643, NOT_A_FORMAT},  // allowed orientations sub-menu
    {644, NOT_A_FORMAT},  // 0° (portrait)
    {645, NOT_A_FORMAT},  // 90° (landscape)
    {646, NOT_A_FORMAT},  // 180° (upside down)
    {647, NOT_A_FORMAT},  // 270° (landscape)
    // uptime window: battery
    {710, NOT_A_FORMAT},  // battery label
    {711, "i"},           // fully charged, with the level
    {712, "i"},           // charging on external power, with the level
    {713, "i"},           // on battery, with the level
    // uptime window: running times
    {720, NOT_A_FORMAT},  // Last full charge
    {721, NOT_A_FORMAT},  // Since full charge
    {722, NOT_A_FORMAT},  // estimated total battery life
    {723, NOT_A_FORMAT},  // estimated remaining battery life
    {724, NOT_A_FORMAT},  // Last restart
    {725, NOT_A_FORMAT},  // running time since the restart
    {729, NOT_A_FORMAT},  // reset button
    {730, "i"},           // days of a duration
    {731, "i"},           // hours of a duration
    {732, "i"},           // minutes of a duration
    {740, "s"},           // how long ago, with a duration
    {750, "s"},           // a moment of today, with its time
    {751, "ss"},          // an earlier moment, with its date and time
    // uptime window: temperature, voltage and current
    {760, NOT_A_FORMAT},  // Temperature
    {761, "f"},           // degrees Celsius
    {762, "f"},           // degrees Fahrenheit
    {770, NOT_A_FORMAT},  // Voltage
    {771, "f"},           // volts
    {780, NOT_A_FORMAT},  // current while discharging
    {781, NOT_A_FORMAT},  // current while charging
    {782, "i"},           // milliamperes
};

const unsigned kStringNumberCount = sizeof(kStringNumbers) / sizeof(kStringNumbers[0]);

}  // namespace

const StringNumberInfo* FindStringNumber(unsigned short number) {
    // The table is sorted by number.
    unsigned low = 0;
    unsigned high = kStringNumberCount;
    while (low < high) {
        unsigned middle = low + (high - low) / 2;
        if (kStringNumbers[middle].number < number) low = middle + 1;
        else high = middle;
    }
    if (low < kStringNumberCount && kStringNumbers[low].number == number) return &kStringNumbers[low];
    return 0;
}

unsigned StringNumberCount() { return kStringNumberCount; }

const StringNumberInfo* StringNumberAt(unsigned index) {
    return index < kStringNumberCount ? &kStringNumbers[index] : 0;
}
