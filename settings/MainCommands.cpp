/*
 * Turns a command id into its action, whatever control or menu sent it. The switch takes the ids
 * it knows and hands the rest to OptionCommand. Both ways of leaving end in PostQuitMessage, which
 * stops the loop in RunSettings, but saving reaches it only after the file was written.
 */
#include "settings/MainCommands.h"

#include "resources/SettingsResourceIds.h"
#include "service/windows/SplashWindow.h"
#include "settings/OptionMenus.h"
#include "settings/PendingDialogs.h"
#include "settings/SaveSettings.h"
#include "settings/SettingsProgram.h"
#include "settings/SoftKeyMenus.h"
#include "settings/SummaryExport.h"

void OpenButtonSetup() { ShowPendingDialogNotice(SettingsProgram()->mainDialog); }

void MainCommand(UINT id) {
    SettingsProgramState* program = SettingsProgram();
    switch (id) {
        case IDOK:
        case COMMAND_SAVE_AND_QUIT:
            SaveSettings();
            break;
        case IDCANCEL:
        case COMMAND_QUIT_UNSAVED:
            PostQuitMessage(0);
            break;
        case IDC_DESCRIPTION:
            OpenButtonSetup();
            break;
        case COMMAND_ABOUT:
            ShowAboutBox(program->instance);
            break;
        case COMMAND_EXPORT_SUMMARY:
            ExportSummary();
            break;
        case COMMAND_ADD_BUTTON:
        case COMMAND_EXCEPTIONS:
        case COMMAND_ACTION_MENU:
            ShowPendingDialogNotice(program->mainDialog);
            break;
        // OptionCommand's false for an id it does not know is dropped, so such a command has no
        // effect.
        default:
            OptionCommand(id);
            break;
    }
}
