/*
 * Turns the uptime record into a fixed number of bytes and back, and passes those bytes to the
 * replaced-file functions. Saving encodes into a local buffer and writes it whole. Loading hands a
 * decoder callback to the reader, so a file counts as good only if its content passes the checks
 * here. The offsets are shared by both directions, and a change to one side needs the same change
 * on the other.
 */
#include "service/windows/UptimeFile.h"

const ReplacedFile kUptimeFileNames = {UPTIME_FILE_NAME, UPTIME_NEW_FILE_NAME, UPTIME_OLD_FILE_NAME};

namespace {

// Byte offsets into the file. A moment takes 16 bytes, so the one at 4 ends where the next begins,
// at 20. The two reserved ranges, 36 to 37 and 62 to 65, are written as zero and not looked at
// when decoding.
enum {
    VERSION_AT = 0,
    CYCLE_AT = 2,
    STARTED_AT = 4,
    LAST_FULL_CHARGE_AT = 20,
    FIRST_RESERVED_AT = 36,
    SINCE_FULL_CHARGE_AT = 38,
    LAST_RESTART_AT = 42,
    SINCE_RESTART_AT = 58,
    SECOND_RESERVED_AT = 62,
    BOOT_COUNT_AT = 66,
    TIME_AT_LEVEL_AT = 70,
    STEP_COUNT_AT = 74,
    STEPS_AT = 78,
    STEP_BYTES = 8,
    LOWEST_YEAR = 1601,
    HIGHEST_YEAR = 30827
};

// Checked at compile time: an array size of -1 does not compile, so the offsets, the step count
// and the file size cannot drift apart.
typedef char TheLayoutFillsTheFile[STEPS_AT + MAX_LEVEL_STEPS * STEP_BYTES == UPTIME_FILE_BYTES ? 1 : -1];

// ---- little-endian fields ----

WORD WordAt(const BYTE* bytes, int at) { return static_cast<WORD>(bytes[at] | (bytes[at + 1] << 8)); }

// The low word comes first: the bytes 78 56 34 12 (hexadecimal) read as 0x12345678.
DWORD DwordAt(const BYTE* bytes, int at) {
    return static_cast<DWORD>(WordAt(bytes, at)) | (static_cast<DWORD>(WordAt(bytes, at + 2)) << 16);
}

void PutWord(BYTE* bytes, int at, WORD value) {
    bytes[at] = static_cast<BYTE>(value & 0xFF);
    bytes[at + 1] = static_cast<BYTE>(value >> 8);
}

void PutDword(BYTE* bytes, int at, DWORD value) {
    PutWord(bytes, at, static_cast<WORD>(value & 0xFFFF));
    PutWord(bytes, at + 2, static_cast<WORD>(value >> 16));
}

// The order of the fields is part of the file format, with the day of the week before the day, and
// MomentAt reads them back in the same order.
void PutMoment(BYTE* bytes, int at, const SYSTEMTIME* moment) {
    const WORD fields[8] = {moment->wYear,   moment->wMonth,  moment->wDayOfWeek, moment->wDay,
                            moment->wHour,   moment->wMinute, moment->wSecond,    moment->wMilliseconds};
    for (int i = 0; i < 8; ++i) PutWord(bytes, at + 2 * i, fields[i]);
}

SYSTEMTIME MomentAt(const BYTE* bytes, int at) {
    SYSTEMTIME moment;
    moment.wYear = WordAt(bytes, at);
    moment.wMonth = WordAt(bytes, at + 2);
    moment.wDayOfWeek = WordAt(bytes, at + 4);
    moment.wDay = WordAt(bytes, at + 6);
    moment.wHour = WordAt(bytes, at + 8);
    moment.wMinute = WordAt(bytes, at + 10);
    moment.wSecond = WordAt(bytes, at + 12);
    moment.wMilliseconds = WordAt(bytes, at + 14);
    return moment;
}

// ---- what the service writes ----

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, since it indexes the table. February has 29 days in 2000 but 28 in
// 1900.
int DaysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// A local time as the device's clock gives it.
bool IsMoment(const SYSTEMTIME& moment) {
    if (moment.wYear < LOWEST_YEAR || moment.wYear > HIGHEST_YEAR) return false;
    if (moment.wMonth < 1 || moment.wMonth > 12 || moment.wDayOfWeek > 6) return false;
    // Only reached with a month already found to be in range, which DaysInMonth relies on.
    if (moment.wDay < 1 || moment.wDay > DaysInMonth(moment.wYear, moment.wMonth)) return false;
    return moment.wHour < 24 && moment.wMinute < 60 && moment.wSecond < 60 && moment.wMilliseconds < 1000;
}

// All fields zero stand for a moment that has not happened yet; only the last restart may be
// stored this way.
bool IsNoMoment(const SYSTEMTIME& moment) {
    return moment.wYear == 0 && moment.wMonth == 0 && moment.wDayOfWeek == 0 && moment.wDay == 0 &&
           moment.wHour == 0 && moment.wMinute == 0 && moment.wSecond == 0 && moment.wMilliseconds == 0;
}

// A step the profile's update makes: a fall from one usable level to a lower one.
bool IsFall(const LevelStep& step) { return step.to >= 0 && step.from > step.to && step.from <= 100; }

LevelStep StepAt(const BYTE* bytes, DWORD index) {
    int at = STEPS_AT + static_cast<int>(index) * STEP_BYTES;
    LevelStep step;
    step.cycle = WordAt(bytes, at);
    // Levels are signed: a stored byte of 200 reads as -56, and IsFall then refuses the step.
    step.from = static_cast<signed char>(bytes[at + 2]);
    step.to = static_cast<signed char>(bytes[at + 3]);
    step.duration = DwordAt(bytes, at + 4);
    return step;
}

void PutStep(BYTE* bytes, int index, const LevelStep& step) {
    int at = STEPS_AT + index * STEP_BYTES;
    PutWord(bytes, at, step.cycle);
    bytes[at + 2] = static_cast<BYTE>(step.from);
    bytes[at + 3] = static_cast<BYTE>(step.to);
    PutDword(bytes, at + 4, step.duration);
}

// Gives the decoder the untyped signature the file reader calls; the pointer must be the
// UptimeRecord that LoadUptimeFile passed in.
bool TakeUptimeFile(const BYTE* bytes, DWORD length, void* record) {
    return DecodeUptimeFile(bytes, length, static_cast<UptimeRecord*>(record));
}

}  // namespace

void EncodeUptimeFile(const UptimeRecord* record, BYTE* bytes) {
    // Clearing first gives the reserved bytes and the unused step slots a fixed content of zero.
    for (int i = 0; i < UPTIME_FILE_BYTES; ++i) bytes[i] = 0;
    PutWord(bytes, VERSION_AT, UPTIME_FILE_VERSION);
    PutWord(bytes, CYCLE_AT, record->cycle);
    PutMoment(bytes, STARTED_AT, &record->started);
    PutMoment(bytes, LAST_FULL_CHARGE_AT, &record->lastFullCharge);
    PutDword(bytes, SINCE_FULL_CHARGE_AT, record->sinceFullCharge);
    PutMoment(bytes, LAST_RESTART_AT, &record->lastRestart);
    PutDword(bytes, SINCE_RESTART_AT, record->sinceRestart);
    PutDword(bytes, BOOT_COUNT_AT, record->bootCount);
    PutDword(bytes, TIME_AT_LEVEL_AT, record->timeAtLevel);
    // A count above the capacity is cut, so that neither the record's steps nor the buffer is
    // overrun.
    DWORD count = record->stepCount > MAX_LEVEL_STEPS ? static_cast<DWORD>(MAX_LEVEL_STEPS) : record->stepCount;
    PutDword(bytes, STEP_COUNT_AT, count);
    for (DWORD i = 0; i < count; ++i) PutStep(bytes, static_cast<int>(i), record->steps[i]);
}

bool DecodeUptimeFile(const BYTE* bytes, DWORD length, UptimeRecord* record) {
    // The length is tested first, since the version word may only be read from a buffer long
    // enough to hold it. Bytes beyond the expected size are ignored.
    if (length < UPTIME_FILE_BYTES || WordAt(bytes, VERSION_AT) != UPTIME_FILE_VERSION) return false;
    DWORD count = DwordAt(bytes, STEP_COUNT_AT);
    // Refused before the loop below, where a larger count would run past both the buffer and the
    // steps.
    if (count > MAX_LEVEL_STEPS) return false;
    // Decoding fills a local record, so that a later refusal leaves the caller's untouched.
    UptimeRecord read = UptimeRecord();
    read.started = MomentAt(bytes, STARTED_AT);
    read.lastFullCharge = MomentAt(bytes, LAST_FULL_CHARGE_AT);
    read.lastRestart = MomentAt(bytes, LAST_RESTART_AT);
    if (!IsMoment(read.started) || !IsMoment(read.lastFullCharge)) return false;
    if (!IsNoMoment(read.lastRestart) && !IsMoment(read.lastRestart)) return false;
    read.cycle = WordAt(bytes, CYCLE_AT);
    read.sinceFullCharge = DwordAt(bytes, SINCE_FULL_CHARGE_AT);
    read.sinceRestart = DwordAt(bytes, SINCE_RESTART_AT);
    read.bootCount = DwordAt(bytes, BOOT_COUNT_AT);
    read.timeAtLevel = DwordAt(bytes, TIME_AT_LEVEL_AT);
    if (read.timeAtLevel > read.sinceFullCharge) read.timeAtLevel = read.sinceFullCharge;
    for (DWORD i = 0; i < count; ++i) {
        LevelStep step = StepAt(bytes, i);
        // The count grows only with an accepted step, so the kept ones stay together: of three
        // steps with a bad second one, the first and third land at 0 and 1.
        if (IsFall(step)) read.steps[read.stepCount++] = step;
    }
    *record = read;
    return true;
}

bool LoadUptimeFile(UptimeRecord* record) {
    BYTE bytes[UPTIME_FILE_BYTES];
    WCHAR path[MAX_PATH];
    DWORD length = 0;
    return ReadReplacedFile(&kUptimeFileNames, bytes, UPTIME_FILE_BYTES, &length, path, &TakeUptimeFile, record);
}

bool SaveUptimeFile(const UptimeRecord* record) {
    BYTE bytes[UPTIME_FILE_BYTES];
    EncodeUptimeFile(record, bytes);
    return ReplaceWholeFile(&kUptimeFileNames, bytes, UPTIME_FILE_BYTES) == REPLACE_WRITTEN;
}
