// The device's stream drivers. A process opens one with CreateFileW and its
// name ("CIF1:"), talks to it with DeviceIoControl and closes the handle. The
// drivers a device has come from the profile ("[drivers] names"); each name
// needs an implementation in the table below.
#include "device/Drivers.h"

#include <sstream>

#include "shell/ShellServices.h"
#include "sim/Device.h"

namespace sim::device {

namespace {

// The name must be in upper case, because LoadDrivers converts the profile's names before it
// compares them.
struct DriverKind {
    const wchar_t* name;
    std::shared_ptr<Driver> (*make)();
};
const DriverKind kDriverKinds[] = {
    {L"CIF1:", &MakeCameraDriver},
    {L"WAV1:", &MakeWaveDriver},
};

// Changes ASCII letters alone, independent of any locale; the argument is a copy, so the caller's
// string stays as it is.
std::wstring Upper(std::wstring text) {
    for (wchar_t& c : text)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    return text;
}

std::string Trim(const std::string& text) {
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t");
    return text.substr(start, end - start + 1);
}

void LoadDrivers(Device& device, ShellServices& services) {
    // Set before reading, so that the profile's list is gone through once even when it yields no
    // driver.
    services.driversLoaded = true;
    std::stringstream list(device.profile.Get("drivers", "names"));
    std::string item;
    while (std::getline(list, item, ',')) {
        std::wstring name = Upper(Widen(Trim(item)));
        // Comes from a blank item, such as the one between two commas.
        if (name.empty()) continue;
        const DriverKind* kind = nullptr;
        for (const DriverKind& candidate : kDriverKinds)
            if (name == candidate.name) kind = &candidate;
        if (kind == nullptr) {
            // An unknown name is noted and skipped, and the names after it still load. With
            // "cif1:, XYZ1:" the device gets CIF1: and a note about XYZ1:.
            device.NoteUnmodelled("drivers", "no driver for " + Narrow(name));
            continue;
        }
        std::shared_ptr<Driver> driver = kind->make();
        driver->name = name;
        // A name listed twice keeps the later instance.
        services.drivers[name] = driver;
    }
}

// An open device in a process's handle table. The driver hears of the close
// when the last handle to the open goes.
struct DeviceHandle : KernelObject {
    DeviceHandle() : KernelObject(ObjectType::Other) {}
    ~DeviceHandle() override {
        // Runs when the last shared reference to this object goes, not at each closed handle.
        if (driver) driver->Close();
    }
    // Shared with the table in ShellServices, so the driver lives at least as long as the handles
    // open on it.
    std::shared_ptr<Driver> driver;
    DWORD access = 0;
};

// Null both for a handle the caller does not have and for one to another kind of object;
// DeviceIoControl looks again to tell a file from the rest.
std::shared_ptr<DeviceHandle> DeviceOf(HANDLE handle) {
    return std::dynamic_pointer_cast<DeviceHandle>(Caller().Lookup(handle));
}

}  // namespace

bool IsDeviceName(const wchar_t* name) {
    if (name == nullptr) return false;
    size_t length = 0;
    while (name[length] != 0) ++length;
    if (length < 2 || length > 5 || name[length - 1] != L':') return false;
    // Stops before the last character, the colon checked above. "CIF1:" has length 5, so the loop
    // sees C, I, F and 1.
    for (size_t i = 0; i + 1 < length; ++i) {
        wchar_t c = name[i];
        bool letter = (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
        if (!letter && !(c >= L'0' && c <= L'9')) return false;
    }
    return true;
}

// The first lookup loads the drivers. The pointer is borrowed from the table in ShellServices;
// whoever keeps a driver takes the shared pointer, as OpenDevice does.
Driver* FindDriver(Device& device, const std::wstring& name) {
    ShellServices& services = Services(device);
    if (!services.driversLoaded) LoadDrivers(device, services);
    auto found = services.drivers.find(Upper(name));
    return found == services.drivers.end() ? nullptr : found->second.get();
}

HANDLE OpenDevice(const wchar_t* name, DWORD access, DWORD shareMode, DWORD disposition, DWORD flagsAndAttributes) {
    Device& device = Dev();
    std::wstring asked = Upper(name);
    // Unknown access bits and flags are noted and the open goes on; the driver itself gets the
    // access bits unchanged.
    if (access & ~(GENERIC_READ | GENERIC_WRITE)) device.NoteUnmodelled("CreateFileW", "access " + Hex(access, 8));
    if (flagsAndAttributes & 0xFFFF0000u)
        device.NoteUnmodelled("CreateFileW", Narrow(asked) + " flags " + Hex(flagsAndAttributes, 8));
    if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // Asked before the lookup, so an injected fault gives access denied even for a name the device
    // has no driver for.
    if (device.faults.Fire("CreateFileW", asked)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    if (FindDriver(device, asked) == nullptr) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // FindDriver has just found this upper-case name, so the subscript reads an existing entry and
    // does not insert an empty one.
    std::shared_ptr<Driver> driver = Services(device).drivers[asked];
    DWORD error = 0;
    if (!driver->Open(access, shareMode, &error)) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    // Made after the driver agreed to the open, so that a refused open is not followed by Close().
    auto open = std::make_shared<DeviceHandle>();
    open->driver = driver;
    open->access = access;
    HANDLE handle = Caller().AddHandle(open);
    SetLastError(0);
    return handle;
}

// Must run while the process's handles are still in its table. It logs one line for each handle to
// a device and closes nothing itself.
void DriversOnProcessEnd(Device& device, Process& process) {
    for (auto& [value, entry] : process.handles)
        if (auto* open = dynamic_cast<DeviceHandle*>(entry.object.get()))
            device.LogAs(process.label, "left-open", "device=" + Quote(open->driver->name));
}

}  // namespace sim::device

BOOL WINAPI DeviceIoControl(HANDLE device, DWORD ioControlCode, LPVOID inBuffer, DWORD inBufferSize, LPVOID outBuffer,
                            DWORD outBufferSize, LPDWORD bytesReturned, LPVOID overlapped) {
    sim::Device& simDevice = sim::Dev();
    // The call is noted and then carried out at once, like one without the structure.
    if (overlapped != nullptr) simDevice.NoteUnmodelled("DeviceIoControl", "overlapped");
    auto open = sim::device::DeviceOf(device);
    if (!open) {
        std::shared_ptr<sim::KernelObject> object = sim::Caller().Lookup(device);
        if (object && object->type == sim::ObjectType::File) {
            // The file system's own controls are not modelled.
            simDevice.NoteUnmodelled("DeviceIoControl", "file handle code " + sim::Hex(ioControlCode, 8));
            SetLastError(ERROR_NOT_SUPPORTED);
        } else {
            SetLastError(ERROR_INVALID_HANDLE);
        }
        return FALSE;
    }
    // A null buffer is fine with size 0; with any other size the call fails before the driver
    // could touch it.
    if ((inBuffer == nullptr && inBufferSize != 0) || (outBuffer == nullptr && outBufferSize != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (simDevice.faults.Fire("DeviceIoControl", open->driver->name)) {
        SetLastError(ERROR_GEN_FAILURE);
        return FALSE;
    }
    DWORD returned = 0;
    DWORD error = 0;
    bool done = open->driver->Control(ioControlCode, inBuffer, inBufferSize, outBuffer, outBufferSize, &returned, &error);
    // A failed call reports 0 bytes, whatever the driver put into its count.
    if (bytesReturned != nullptr) *bytesReturned = done ? returned : 0;
    if (!done) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}
