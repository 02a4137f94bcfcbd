// The uptime file Morvik.uptime in the installation folder: the version word
// and the record, little-endian, encoded and decoded field by field. It is
// replaced whole at every save, so that a save cut short leaves the old
// statistics or the new ones.
#ifndef MORVIK_SERVICE_WINDOWS_UPTIMEFILE_H
#define MORVIK_SERVICE_WINDOWS_UPTIMEFILE_H

#include "config/ReplaceFile.h"
#include "service/windows/UptimeTracking.h"

#define UPTIME_NEW_FILE_NAME L"Morvik.uptime.new"
#define UPTIME_OLD_FILE_NAME L"Morvik.uptime.old"
extern const ReplacedFile kUptimeFileNames;

void EncodeUptimeFile(const UptimeRecord* record, BYTE* bytes);
// The file is outside input. False, with record untouched, for bytes that are
// no record the service writes: short, another version, more steps than the
// record holds, a moment that is no date and time. Otherwise the record is
// taken with its steps that do not fall (from above to, both 0 to 100) left
// out and the time at the level cut to the time since the full charge, which
// holds it; what the service writes always comes back unchanged.
bool DecodeUptimeFile(const BYTE* bytes, DWORD length, UptimeRecord* record);

// False, with record untouched, when neither the file nor an old one that a
// save cut short left aside holds a record.
bool LoadUptimeFile(UptimeRecord* record);
// True when the new file is in place.
bool SaveUptimeFile(const UptimeRecord* record);

#endif
