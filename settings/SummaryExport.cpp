/*
 * Writes the settings being edited to a text file and reports the outcome in a message box.
 * ExportSummary builds the path, and WriteSummary creates the file and runs the section writers in
 * order. Their text passes through Put and PutUnit into the chunk of one SummaryFile, and Flush
 * sends the chunk out. The section writers do not look at the failed flag; WriteSummary checks it
 * once, after the last Flush.
 */
#include "settings/SummaryExport.h"

#include "config/ButtonConfig.h"
#include "config/CheckedFormat.h"
#include "config/LanguageFile.h"
#include "config/WideText.h"
#include "settings/ButtonDescription.h"
#include "settings/ButtonList.h"
#include "settings/SettingsConfig.h"

enum {
    STRING_CHARGE_SENSOR = 326,
    STRING_CRITICAL_CHARGE = 327,
    STRING_SUMMARY_CAPTION = 400,
    STRING_SUMMARY_WRITTEN = 401,
    STRING_SUMMARY_NOT_WRITTEN = 402,
    STRING_SUMMARY_TITLE = 410,
    STRING_SUMMARY_DATE = 411,
    STRING_BUTTONS_HEADING = 412,
    STRING_BUTTON_HEADING = 413,
    STRING_EXCEPTIONS_HEADING = 420,
    STRING_SETTINGS_HEADING = 421,
    STRING_FIRST_CHARGE_SENSOR = 610,
    STRING_FIRST_CRITICAL_CHARGE = 620,
    STRING_VOLUME_KEYS = 625,
    DATE_TEXT_CHARS = 32,  // 31 characters and the terminator
    // A language text with its arguments: a button name, a folder path, a date.
    FORMATTED_CHARS = LANGUAGE_TEXT_CHARS + MAX_PATH + 2,
    WRITE_CHUNK_BYTES = 1024,
    TRAILING_EMPTY_LINES = 10
};

static const WCHAR kSummaryFileName[] = L"Morvik Settings Summary.txt";

// Option bits in the order the summary names them, with their texts.
struct NamedBit {
    WORD bit;
    WORD text;
};
static const NamedBit kVolumeBits[] = {{VOPT_IN_CALL, 628}, {VOPT_IN_PHONE_APP, 627}, {VOPT_ON_DESKTOP, 626}};
static const NamedBit kOptionBits[] = {
    {OPT_HOLD_AT_RELEASE, 328}, {OPT_END_HANGS_UP, 325}, {OPT_NOTIFY, 640}, {OPT_CLOCK_ON_WAKE, 329}};

// The open file, written in chunks of UTF-16LE bytes; once a write fails,
// nothing more is written.
struct SummaryFile {
    HANDLE handle;
    bool failed;
    // Bytes waiting in chunk; even between two units, since each unit adds two.
    DWORD used;
    BYTE chunk[WRITE_CHUNK_BYTES];
};

// After a failed write the rest is thrown away: the file is deleted anyway,
// and the chunk must still be emptied so that it never overflows.
static void Flush(SummaryFile* file) {
    if (file->failed || file->used == 0) {
        file->used = 0;
        return;
    }
    DWORD written = 0;
    // Fewer bytes written than asked for is a failure too, even when WriteFile itself succeeds.
    if (!WriteFile(file->handle, file->chunk, file->used, &written, NULL) || written != file->used) file->failed = true;
    file->used = 0;
}

static void PutUnit(SummaryFile* file, WCHAR unit) {
    // Room for both bytes is made first, so a unit is not split between chunks. After 512 units
    // used is 1024, and the next unit flushes before it is stored.
    if (file->used + 2 > WRITE_CHUNK_BYTES) Flush(file);
    // The low byte goes first, which makes the file little-endian: 0xFEFF is stored as FF FE.
    file->chunk[file->used++] = static_cast<BYTE>(unit & 0xFF);
    file->chunk[file->used++] = static_cast<BYTE>((unit >> 8) & 0xFF);
}

static void Put(SummaryFile* file, const WCHAR* text) {
    for (; *text != 0; ++text) PutUnit(file, *text);
}

static void PutString(SummaryFile* file, WORD number) { Put(file, GetString(number)); }

static void PutFormatted(SummaryFile* file, WORD number, const FormatArg* args, int argCount) {
    WCHAR text[FORMATTED_CHARS];
    FormatString(text, FORMATTED_CHARS, number, args, argCount);
    DropCutHalf(text);
    Put(file, text);
}

// "%s: %s\n" of two language texts.
static void PutSetting(SummaryFile* file, WORD label, WORD value) {
    PutString(file, label);
    Put(file, L": ");
    PutString(file, value);
    Put(file, L"\n");
}

static void PutDateLine(SummaryFile* file) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    WCHAR date[DATE_TEXT_CHARS];
    WCHAR time[DATE_TEXT_CHARS];
    // When formatting fails, an empty text takes its place, so the line is still written and no
    // unset buffer is read.
    if (GetDateFormatW(0, DATE_SHORTDATE, &now, NULL, date, DATE_TEXT_CHARS) == 0) date[0] = 0;
    if (GetTimeFormatW(0, TIME_NOSECONDS, &now, NULL, time, DATE_TEXT_CHARS) == 0) time[0] = 0;
    FormatArg args[2] = {TextArg(date), TextArg(time)};
    PutFormatted(file, STRING_SUMMARY_DATE, args, 2);
}

static void PutButtons(SummaryFile* file) {
    const ButtonConfig* config = SettingsConfig();
    const ButtonListState* list = ButtonList();
    WCHAR description[DESCRIPTION_CHARS];
    for (int i = 0; i < config->keyCount; ++i) {
        // The index i means the same button in the list's modes and names and in the
        // configuration's keys. Only ModeSystem is left out; a button in another mode gets its
        // heading and description.
        if (list->modes[i] == ModeSystem) continue;
        FormatArg args[2] = {TextArg(list->names[i]), IntegerArg(config->keys[i].keyCode)};
        PutFormatted(file, STRING_BUTTON_HEADING, args, 2);
        DescribeButton(i, description);
        Put(file, description);
    }
}

static void PutExceptions(SummaryFile* file) {
    const ButtonConfig* config = SettingsConfig();
    PutString(file, STRING_EXCEPTIONS_HEADING);
    for (int t = 0; t <= MAX_TM_EXCEPTIONS; ++t) {
        const WCHAR* exception = config->tmExceptions[t];
        // A null or empty entry is skipped rather than ending the list, so entries after a gap
        // still appear.
        if (exception == 0 || exception[0] == 0) continue;
        Put(file, L" - \"");
        Put(file, exception);
        Put(file, L"\"\n");
    }
    Put(file, L"\n");
}

static void PutSettings(SummaryFile* file) {
    const ButtonConfig* config = SettingsConfig();
    PutString(file, STRING_SETTINGS_HEADING);
    // The setting is an offset into consecutive texts: 0 gives text 610, 1 gives 611.
    PutSetting(file, STRING_CHARGE_SENSOR, static_cast<WORD>(STRING_FIRST_CHARGE_SENSOR + config->ChargeSensor));
    // The division rounds down to steps of five: 15 / 5 is 3 and gives text 623. Values from 0 to
    // 24 stay within 620 to 624, just before the volume keys' text 625.
    PutSetting(file, STRING_CRITICAL_CHARGE,
               static_cast<WORD>(STRING_FIRST_CRITICAL_CHARGE + config->CriticalCharge / 5));
    if (config->VOptions != 0) {
        PutString(file, STRING_VOLUME_KEYS);
        Put(file, L":\n");
        for (size_t i = 0; i < sizeof kVolumeBits / sizeof kVolumeBits[0]; ++i) {
            if ((config->VOptions & kVolumeBits[i].bit) == 0) continue;
            Put(file, L" - ");
            PutString(file, kVolumeBits[i].text);
            Put(file, L"\n");
        }
    }
    // The quick switch is left out: it only matters while the task manager is open.
    for (size_t i = 0; i < sizeof kOptionBits / sizeof kOptionBits[0]; ++i) {
        if ((config->Options & kOptionBits[i].bit) == 0) continue;
        PutString(file, kOptionBits[i].text);
        Put(file, L"\n");
    }
}

// The documents folder with a backslash; the usual one when the shell does not say.
static void SummaryFolder(WCHAR* folder) {
    if (!SHGetSpecialFolderPath(NULL, folder, CSIDL_DESKTOP, FALSE)) CopyBounded(folder, L"\\My Documents", MAX_PATH);
    folder[MAX_PATH - 1] = 0;
    AppendBounded(folder, MAX_PATH, L"\\");
}

static bool WriteSummary(const WCHAR* path) {
    SummaryFile file;
    // CREATE_ALWAYS empties an earlier summary at once, so a failed export does not leave the old
    // one in place.
    file.handle = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file.handle == INVALID_HANDLE_VALUE) return false;
    file.failed = false;
    file.used = 0;
    // The byte order mark has to be the first unit, so that a reader recognises the encoding.
    PutUnit(&file, 0xFEFF);
    PutString(&file, STRING_SUMMARY_TITLE);
    PutDateLine(&file);
    PutString(&file, STRING_BUTTONS_HEADING);
    PutButtons(&file);
    PutExceptions(&file);
    PutSettings(&file);
    for (int i = 0; i < TRAILING_EMPTY_LINES; ++i) Put(&file, L"\n");
    // Sends the partly filled last chunk; without it the end of the summary would be missing, and
    // failed would say nothing about those bytes.
    Flush(&file);
    // Closing counts towards success as well. It has to come before the deletion, because the file
    // was opened without FILE_SHARE_DELETE.
    bool closed = CloseHandle(file.handle) != FALSE;
    // Half a summary would read as the whole one: a file that could not be finished goes.
    if (file.failed || !closed) DeleteFileW(path);
    return !file.failed && closed;
}

bool ExportSummary() {
    WCHAR folder[MAX_PATH];
    SummaryFolder(folder);
    WCHAR path[MAX_PATH];
    // The terminator needs a place too. The file name has 27 characters, so with MAX_PATH 260 the
    // folder may have at most 232, its backslash included.
    bool fits = TextLength(folder) + TextLength(kSummaryFileName) < MAX_PATH;
    bool written = false;
    if (fits) {
        CopyBounded(path, folder, MAX_PATH);
        AppendBounded(path, MAX_PATH, kSummaryFileName);
        written = WriteSummary(path);
    }
    WCHAR text[FORMATTED_CHARS];
    FormatArg arg = TextArg(folder);
    // A path that does not fit is reported with the same text as a failed write.
    FormatString(text, FORMATTED_CHARS, written ? STRING_SUMMARY_WRITTEN : STRING_SUMMARY_NOT_WRITTEN, &arg, 1);
    DropCutHalf(text);
    UINT style = written ? MB_TOPMOST : MB_ICONEXCLAMATION | MB_TOPMOST;
    MessageBoxW(NULL, text, GetString(STRING_SUMMARY_CAPTION), style);
    return written;
}
