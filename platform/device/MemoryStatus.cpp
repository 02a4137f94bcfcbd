// The device's program memory as GlobalMemoryStatus reports it. The profile's
// [memory] section gives the memory there is for programs (total), what the
// system takes of it whatever runs (system), and what each running process
// takes for its code, data and stacks (process); on top of that every
// process holds what it has allocated with LocalAlloc and not freed yet. So
// the figures move as programs start, allocate, free and end.
#include <algorithm>

#include "sim/Device.h"
#include "storage/StorageState.h"

static_assert(sizeof(MEMORYSTATUS) == 32, "the device's record is 32 bytes");

namespace sim::device {
namespace {

// Each process has a slot of 32 MB of address space.
constexpr uint64_t kProcessSlotBytes = 32ull << 20;

uint64_t ProfileSize(const Device& device, const char* key, uint64_t fallback) {
    uint64_t bytes = 0;
    if (!storage::ParseSize(device.profile.Get("memory", key), &bytes)) return fallback;
    return bytes;
}

uint64_t Held(const Process& process, uint64_t footprint) {
    uint64_t bytes = footprint;
    for (const auto& [block, size] : process.heap) bytes += size;
    return bytes;
}

DWORD Clamp32(uint64_t bytes) { return static_cast<DWORD>(std::min<uint64_t>(bytes, 0xFFFFFFFFu)); }

}  // namespace
}  // namespace sim::device

void WINAPI GlobalMemoryStatus(LPMEMORYSTATUS status) {
    using namespace sim::device;
    if (status == nullptr) return;
    sim::Device& device = sim::Dev();
    uint64_t total = ProfileSize(device, "total", 50ull << 20);
    uint64_t footprint = ProfileSize(device, "process", 256ull << 10);
    uint64_t used = ProfileSize(device, "system", 18ull << 20);
    for (const auto& [id, process] : device.processes)
        if (!process->ended) used += Held(*process, footprint);
    uint64_t available = used < total ? total - used : 0;
    sim::Process* caller = device.CurrentProcess();
    uint64_t own = caller != nullptr ? Held(*caller, footprint) : 0;
    status->dwLength = sizeof(MEMORYSTATUS);
    status->dwMemoryLoad = total == 0 ? 100 : static_cast<DWORD>((total - available) * 100 / total);
    status->dwTotalPhys = Clamp32(total);
    status->dwAvailPhys = Clamp32(available);
    // The device has no page file.
    status->dwTotalPageFile = 0;
    status->dwAvailPageFile = 0;
    status->dwTotalVirtual = Clamp32(kProcessSlotBytes);
    status->dwAvailVirtual = Clamp32(own < kProcessSlotBytes ? kProcessSlotBytes - own : 0);
}
