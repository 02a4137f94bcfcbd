// A file in the installation folder that is replaced whole, so that a failure
// or a loss of power at any point leaves a whole file for its reader: the old
// one, or the new one. The new bytes go to a side file, which no reader
// reads, and are checked; then the old file is moved aside (a reader takes it
// from there while the file itself is missing) and the side file takes the
// file's name.
#ifndef MORVIK_CONFIG_REPLACEFILE_H
#define MORVIK_CONFIG_REPLACEFILE_H

#include "MorvikPlatform.h"

struct ReplacedFile {
    const WCHAR* name;       // L"Morvik.cfg"
    const WCHAR* sideName;   // the new bytes while they are written
    const WCHAR* asideName;  // the old file while the new one takes its place
};

enum ReplaceResult {
    REPLACE_WRITTEN = 0,
    // The side file could not be made, or the file is read-only.
    REPLACE_NOT_CREATED = 1,
    // Writing, flushing or putting the new file in place failed: the file is
    // still the old one.
    REPLACE_NOT_WRITTEN = 2
};

ReplaceResult ReplaceWholeFile(const ReplacedFile* file, const void* bytes, DWORD length);

// Whether a reader takes the bytes it read (context: the reader's own).
typedef bool (*ReplacedFileCheck)(const BYTE* bytes, DWORD length, void* context);

// Reads at most capacity bytes of the file into buffer; path (MAX_PATH)
// receives the path of what was read. When the file is missing, or when a
// check is given and the file's bytes fail it, the old file that a replace
// cut short left aside is read in its place (with the same check). False when
// nothing could be opened or nothing passed the check. A read that fails
// after the open counts as no bytes.
bool ReadReplacedFile(const ReplacedFile* file, BYTE* buffer, DWORD capacity, DWORD* length, WCHAR* path,
                      ReplacedFileCheck check, void* context);

#endif
