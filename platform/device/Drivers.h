// Stream device drivers: names such as "CIF1:" (three letters, a digit and a
// colon) that CreateFileW opens as devices rather than files. The profile's
// "[drivers] names" says which drivers the device has; each name is served by
// an implementation registered here.
#pragma once

#include <memory>
#include <string>

#include "MorvikPlatform.h"

namespace sim {
class Device;
struct Process;
struct LeakReport;
}  // namespace sim

namespace sim::device {

class Driver {
public:
    virtual ~Driver() = default;
    std::wstring name;  // "CIF1:"
    // An open by a process; false refuses it with *error.
    virtual bool Open(DWORD access, DWORD shareMode, DWORD* error) { return true; }
    // DeviceIoControl on an open handle; false fails it with *error.
    virtual bool Control(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned,
                         DWORD* error) = 0;
    // The last handle of an open was closed.
    virtual void Close() {}
};

// True for a device name: 2 to 5 characters, the last a colon, the others
// letters or digits ("CIF1:", "WAV1:", "COM1:").
bool IsDeviceName(const wchar_t* name);
// CreateFileW of a device name: opens the device's driver into the caller's
// handle table, or fails with the last error set (ERROR_FILE_NOT_FOUND when
// the device has no such driver).
HANDLE OpenDevice(const wchar_t* name, DWORD access, DWORD shareMode, DWORD disposition, DWORD flagsAndAttributes);
// The driver loaded under that name, or null.
Driver* FindDriver(Device& device, const std::wstring& name);
// Names an open device left open at the end of a process.
void DriversOnProcessEnd(Device& device, Process& process);

// Implementations.
std::shared_ptr<Driver> MakeCameraDriver();
std::shared_ptr<Driver> MakeWaveDriver();  // device/SoundDriver.cpp

}  // namespace sim::device
