// The main dialog's description button: what the selected button does.
#ifndef MORVIK_SETTINGS_DESCRIPTIONFIELD_H
#define MORVIK_SETTINGS_DESCRIPTIONFIELD_H

// Replaces the button's text by the description of the selected entry, or an
// empty text when none is selected. Called after every change that the
// description shows.
void RefreshDescription();

#endif
