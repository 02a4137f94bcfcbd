// The notice that the program is installed on a storage card, whose buttons
// work only while the card is in.
#ifndef MORVIK_SETTINGS_STORAGECARDNOTICE_H
#define MORVIK_SETTINGS_STORAGECARDNOTICE_H

#include "MorvikPlatform.h"

// True when the first folder of the installation folder is a mounted card.
bool InstalledOnStorageCard();
void ShowStorageCardNotice(HWND owner);

#endif
