// Waiting for the phone application, so that it claims its buttons before
// the service takes them over.
#ifndef MORVIK_SERVICE_PHONEWAIT_H
#define MORVIK_SERVICE_PHONEWAIT_H

#include "MorvikPlatform.h"
#include "config/ButtonConfig.h"

bool BindsPhoneButtons(const ButtonConfig* config);
// True when the window belongs to the phone application's process.
bool IsPhoneApplicationWindow(HWND window);
bool PhoneApplicationRunning();
void WaitForPhoneApplication();

#endif
