// The settings summary: a text file in the documents folder that says what
// every taken-over button does and which settings are on, in the language of
// the program's texts.
#ifndef MORVIK_SETTINGS_SUMMARYEXPORT_H
#define MORVIK_SETTINGS_SUMMARYEXPORT_H

// Writes "Morvik Settings Summary.txt" (UTF-16LE) from the settings being
// edited and tells the person where it is, or that it could not be written.
// True when the whole file was written.
bool ExportSummary();

#endif
