// The restart: every process ends where it stands (no leak is counted: the
// device forgets everything a process held), the boot count rises, the tick
// count starts again at 0 and the device comes up as at boot from what its
// storage kept, with the start-up programs and the StartUp folder's
// shortcuts. The system time runs on.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "device/DisplayState.h"
#include "sim/Device.h"

namespace sim {

void Device::Reboot() {
    if (scheduler.InThread()) {
        std::fprintf(stderr, "sim: Device::Reboot was called on a simulated thread\n");
        std::abort();
    }
    LogAs("device", "reboot", "boot=" + std::to_string(bootCount + 1));
    scheduler.SetSuspended(false);
    std::vector<Process*> ending;
    for (auto& [id, process] : processes) {
        if (process->ended) continue;
        // Ended before its threads unwind, so that their end is no process exit of their own.
        process->exiting = true;
        process->ended = true;
        ending.push_back(process.get());
        for (auto& thread : process->threads) {
            if (thread->finished) continue;
            thread->killed = true;
            scheduler.MakeReady(thread.get());
        }
    }
    scheduler.RunReady();
    for (Process* process : ending) {
        process->exitCode = 0;
        LogAs(process->label, "process-exit", "pid=" + std::to_string(process->id) + " code=0 by=reboot");
        ReleaseProcessState(*process);
        endedOrder_.push_back(process->id);
        for (auto& thread : process->threads) thread->WakeWaiters();
        process->WakeWaiters();
    }
    ++bootCount;
    tickAtBoot = static_cast<uint32_t>(0u - static_cast<uint32_t>(scheduler.Now()));
    BootSubsystems();
    scheduler.RunReady();
}

}  // namespace sim

BOOL WINAPI KernelIoControl(DWORD code, LPVOID input, DWORD inputBytes, LPVOID output, DWORD outputBytes,
                            LPDWORD returned) {
    sim::Device& device = sim::Dev();
    if (code != IOCTL_HAL_REBOOT) {
        device.NoteUnmodelled("KernelIoControl", "code " + sim::Hex(code, 8));
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    if (input != nullptr || inputBytes != 0 || output != nullptr || outputBytes != 0 || returned != nullptr)
        device.NoteUnmodelled("KernelIoControl", "IOCTL_HAL_REBOOT with buffers");
    if (device.faults.Fire("KernelIoControl", "IOCTL_HAL_REBOOT")) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    device.Log("hal-reboot", "");
    // The restart ends the calling thread with all others, so it runs on the
    // host once this thread has given up the CPU; the thread never returns.
    device.scheduler.At(device.scheduler.Now(), [&device] { device.Reboot(); });
    for (;;) device.scheduler.Block();
}
