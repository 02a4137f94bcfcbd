// The simulated device: the whole world a test or the emulator drives. One
// device is current at a time on a host thread; the device API functions that
// product code calls act on it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MorvikPlatform.h"
#include "device/Profile.h"
#include "kernel/Process.h"
#include "kernel/Scheduler.h"
#include "sim/Faults.h"
#include "sim/Journal.h"

namespace sim {

struct StorageState;  // storage/
struct UserState;     // user/
struct ShellState;    // shell/ and device/ (the device's own programs)
struct BluetoothState;  // comm/ (Bluetooth stacks)
struct RadioState;      // comm/ (adapters, power manager, radios, connections)
struct SoundState;      // device/ (sound settings, wave driver)
struct DisplayState;    // gdi/ and device/ (display driver, orientation, power, idle)
struct TelephonyState;  // comm/
struct BatteryState;    // device/ (the battery and the charger)

struct LibraryExport {
    std::string name;    // empty when exported by ordinal only
    int ordinal = 0;     // 0 when exported by name only
    FARPROC function = nullptr;
};

// A library's entry point, as the device's loader calls it: with
// DLL_PROCESS_ATTACH when a process first loads the library (FALSE refuses
// the load) and DLL_PROCESS_DETACH when it frees its last reference.
using LibraryEntry = BOOL(WINAPI*)(HANDLE module, DWORD reason, LPVOID reserved);

struct LibraryImage {
    std::wstring name;  // "coredll"
    std::vector<LibraryExport> exports;
    LibraryEntry entry = nullptr;  // none: the device's own libraries
};

// Leaks found when a process ended: what it still held.
struct LeakReport {
    std::string process;
    int handles = 0, windows = 0, classes = 0, timers = 0, hotKeys = 0, gdiObjects = 0, menus = 0, modules = 0;
    bool Any() const { return handles || windows || classes || timers || hotKeys || gdiObjects || menus || modules; }
};

class Device {
public:
    Device();
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // ---- set-up ----
    // Loads the profile and boots: lays the profile's registry and files into
    // the device folder (a host directory; created, and emptied of what the
    // stand-in made there when fresh is set; a folder that is no device's is
    // refused: sim/DeviceFolder.h), then starts the device's own programs.
    bool Boot(const std::string& profilePath, const std::string& deviceFolder, bool fresh = true,
              std::string* error = nullptr);
    bool Boot(const Profile& profile, const std::string& deviceFolder, bool fresh = true, std::string* error = nullptr);
    static std::string ProfilesFolder();  // where the shipped profiles lie
    // Programs and libraries linked into the host binary, by the name their
    // image file names.
    static void RegisterProgram(const std::wstring& name, ProgramEntry entry);
    static void RegisterLibrary(const LibraryImage& image);
    static ProgramEntry FindProgram(const std::wstring& name);
    static const LibraryImage* FindLibrary(const std::wstring& name);
    // Writes an image file on the device that names a linked program.
    bool InstallProgram(const std::wstring& devicePath, const std::wstring& programName);
    // The compiled resources (.res, a host file) of a linked program, from
    // which LoadIconW of its processes reads icons (implemented in gdi/).
    static void RegisterProgramResources(const std::wstring& program, const std::string& hostResPath);

    // ---- running ----
    // The person's time: milliseconds since the device first booted, the
    // time of a suspend included; the journal is stamped with it. What the
    // device itself counts (the tick count, timers, time-outs) is the running
    // time, scheduler.Now(), which stands still while the device is suspended.
    Ms Now() const { return scheduler.Elapsed(); }
    void RunFor(Ms milliseconds);
    void RunUntil(Ms time);
    // Runs until pred answers true or the time limit passes; true when it did.
    bool RunUntil(const std::function<bool()>& predicate, Ms limit);
    // Opens a file as the shell would (no parent): a program starts, a
    // shortcut starts its target, a cabinet file the device's installer
    // (shell/ShellOpen.h); returns the process id or 0 when the start failed.
    DWORD Start(const std::wstring& devicePath, const std::wstring& arguments = L"");
    // Runs fn inside a fresh simulated process (so that device calls have a
    // current process and may block) and waits until it has returned. The
    // process's program file is processName in \Windows, or the full device
    // path given.
    void Call(const std::function<void()>& fn, const std::wstring& processName = L"test.exe");
    Process* FindProcess(DWORD id) const;
    Process* FindProcessByName(const std::wstring& name) const;  // newest live one
    bool Running(DWORD processId) const;
    // The exit code of a live or ended process (STILL_ACTIVE while it runs or
    // when the id is not known).
    DWORD ExitCode(DWORD processId) const;
    // How many ended processes keep their records, and how many more their exit codes.
    static constexpr size_t kKeptEndedProcesses = 64;
    static constexpr size_t kKeptExitCodes = 4096;

    // ---- the scripted person ----
    void Press(BYTE virtualKey);    // the button goes down (and repeats while held)
    void Release(BYTE virtualKey);  // the button comes up
    void Hold(BYTE virtualKey, Ms milliseconds);  // press, run the clock, release
    void Click(BYTE virtualKey, Ms downMs = 100);  // a short press
    void DoubleClick(BYTE virtualKey, Ms downMs = 100, Ms gapMs = 100);
    void TypeKey(BYTE virtualKey);  // a key of a keyboard: down and up at once, no repeat
    // A text typed on the keyboard (user/KeyboardLayout.h): each character's
    // key, with Shift pressed around those that need it, all at one moment.
    // False, with nothing typed, when no key gives one of the characters
    // (the first such in *missing).
    bool TypeText(const std::wstring& text, wchar_t* missing = nullptr);
    // The pen on the screen, at screen pixels (user/Pen.cpp): it touches,
    // moves while it touches, and is lifted; each is journaled as the
    // person's. False, with nothing done, for a pen that already touches
    // (PenDown) or does not (PenMove, PenUp).
    bool PenDown(int x, int y);
    bool PenMove(int x, int y);
    bool PenUp(int x, int y);
    bool PenIsDown() const;
    void Tap(int x, int y);  // the pen down and up at one point
    // Answers the next message box (now if one is open, else when one opens).
    void AnswerMessageBox(int answer);
    int OpenMessageBoxes() const;
    void Suspend();
    void Wake();
    bool Asleep() const { return scheduler.Suspended(); }
    // Sets the system clock (UTC) to the given moment, or moves it by a delta.
    // The clock goes no further than the platform's SYSTEMTIME reaches (the
    // years 1601 to 30827): a moment or a move beyond is refused, journaled
    // as set-clock-refused, and the answer is false.
    bool SetClock(const SYSTEMTIME& utc);
    bool MoveClock(int64_t deltaMs);
    // A card of a given size (bytes, all free but for the files it holds);
    // 0: the size it had, or 1 GB for a card the device has not seen.
    void InsertCard(const std::wstring& name, uint64_t totalBytes = 0);
    // A program whose file (or a library it loaded) lay on the card can no
    // longer page in its code: the system ends it (kernel/Image.cpp).
    void RemoveCard(const std::wstring& name);
    // Telephony (comm/): calls on the profile's line devices. A call the
    // person places is connected at once; a received one rings until answered.
    void PlaceCall(const std::wstring& number);      // an outgoing voice call
    void PlaceDataCall(const std::wstring& number);  // an outgoing data call
    void ReceiveCall(const std::wstring& number);    // an incoming voice call, ringing
    void AnswerCall();                               // the oldest ringing call
    void EndCall();                                  // the remote side hangs up the oldest call
    int ActiveCalls() const;
    // The person locks the device ("Lock" under HKEY_LOCAL_MACHINE\System\State
    // becomes 2) and unlocks it (0) (implemented in shell/).
    void Lock();
    void Unlock();

    // Bluetooth (comm/): the radio as the device's own Bluetooth settings
    // switch it: BTH_POWER_OFF, BTH_CONNECTABLE or BTH_DISCOVERABLE. A device
    // without a stack stays off. A switch is journaled as the person's.
    DWORD BluetoothMode();
    void SetBluetoothMode(DWORD mode);

    // Radios, power manager and connections (comm/). The power manager's
    // network adapters by instance name: state D0 to D4, or -1 for one it
    // does not know (set -1 to make an adapter stop answering).
    void SetAdapterPower(const std::wstring& adapter, int state);
    int AdapterPower(const std::wstring& adapter) const;
    // The radio library's devices by name: 0 off, 1 on; -1 when there is none.
    void SetRadioDeviceState(const std::wstring& radio, DWORD state);
    int RadioDeviceState(const std::wstring& radio) const;
    int HeldRadioLists() const;  // device lists handed out and not given back
    // Dial-up connections: the person connects an entry, the remote side ends one.
    void OpenConnection(const std::wstring& entry);
    void DropConnection(const std::wstring& entry);
    std::vector<std::wstring> Connections() const;  // entry names, oldest first
    int ConnectionRequests() const;  // connection-manager requests of running processes

    // Display, orientation and power (device/Display*.cpp, device/Power.cpp,
    // kernel/Reboot.cpp): the restart, as the reset button or IOCTL_HAL_REBOOT
    // does it; from the host context only. The display's state is read through
    // device/DisplayState.h.
    void Reboot();

    // Sound (device/Sound.cpp): the shell's sound type for all events
    // (SND_SOUNDTYPE_ON, _FILE, _VIBRATE, _NONE), key clicks ("Key" under
    // HKEY_CURRENT_USER\ControlPanel\Volume; false when missing) and the
    // speakerphone. The person's changes are journaled; setting key clicks
    // writes the value and refreshes the audio system, as the control panel does.
    DWORD SoundType();
    void SetSoundType(DWORD type);
    bool KeyClicks(DWORD* value);
    void SetKeyClicks(DWORD value);
    int AudioRefreshes();  // AudioUpdateFromRegistry calls since boot
    bool Speakerphone();
    void SetSpeakerphone(bool on);
    int WaveOpens();  // opens of "WAV1:" since boot

    // The battery (device/Battery.cpp): the person plugs the charger in or
    // out; a test or a scenario sets the charge to a level (0 to 100). Both
    // are journaled as the person's. Its status is read through
    // device/BatteryState.h.
    void SetBatteryLevel(int percent);
    void PlugCharger(bool plugged);

    // ---- what a test reads ----
    std::string HostPath(const std::wstring& devicePath) const;  // device path to host path
    const std::vector<LeakReport>& Leaks() const { return leaks_; }
    int Unmodelled() const { return unmodelled_; }
    // Called with the journal line when the device stops a thread that it
    // cannot run as the device would (a busy loop, see Scheduler); such a
    // line also counts as unmodelled. The test binary makes it a failure of
    // the running test. One handler for the host process.
    static void SetFailureHandler(std::function<void(const std::string&)> handler);

    // ---- the simulation's own parts (for the stand-in's code) ----
    static Device* Current();
    Process* CurrentProcess() const;
    Thread* CurrentThread() const { return scheduler.Current(); }
    std::string ActorLabel() const;  // current process label, or "device"
    void Log(std::string_view kind, std::string_view details);                        // as the current actor
    void LogAs(std::string_view actor, std::string_view kind, std::string_view details);
    void NoteUnmodelled(std::string_view call, std::string_view what);
    // Moves the system clock on behalf of an actor (the person, or a program
    // that sets the time); false, with nothing moved, beyond the range.
    bool MoveClockAs(std::string_view actor, int64_t deltaMs);
    std::shared_ptr<Process> CreateProcess(const std::wstring& imagePath, ProgramEntry entry,
                                           const std::wstring& arguments);
    std::shared_ptr<Thread> CreateThreadIn(Process& process, std::function<DWORD()> body);
    void EndProcess(Process& process, DWORD exitCode);  // from any context
    DWORD NewId();
    uint64_t FileTimeNow() const;  // system time in 100 ns units since 1601 (UTC)
    int64_t TimeZoneBiasMinutes() const;

    Scheduler scheduler;
    Journal journal;
    Profile profile;
    Faults faults;
    std::string folder;  // the device folder on the host
    // The live processes and the most recently ended ones (their records are
    // let go later, see LetGoOfEndedProcesses).
    std::map<DWORD, std::shared_ptr<Process>> processes;
    std::unique_ptr<StorageState> storage;
    std::unique_ptr<UserState> user;
    std::unique_ptr<ShellState> shell;
    std::shared_ptr<BluetoothState> bluetooth;
    std::shared_ptr<RadioState> radios;
    std::shared_ptr<SoundState> sound;
    std::shared_ptr<DisplayState> display;
    std::shared_ptr<TelephonyState> telephony;  // made on first use (comm/)
    std::shared_ptr<BatteryState> battery;      // made on first use, kept through restarts (device/)
    int64_t clockOffsetMs = 0;   // set by SetClock and SetSystemTime
    uint64_t bootFileTime = 0;   // system time at boot
    uint32_t tickAtBoot = 0;
    uint32_t bootCount = 0;
    Ms lastIdleReset = 0;        // last SystemIdleTimerReset
    // Named kernel objects (events) by name; a name lives while a handle to its object does.
    std::map<std::wstring, std::weak_ptr<KernelObject>> namedObjects;

private:
    void ThreadFinished(Thread* thread);
    void BusyThread(Thread* thread);
    // Logs the boot and brings the subsystems and the start-up programs up.
    void BootSubsystems();
    // What an ended process held goes: handles, modules, heap, its records.
    void ReleaseProcessState(Process& process);
    void FinishProcess(Process& process);
    // Lets go of the records of ended processes beyond the last
    // kKeptEndedProcesses that nothing holds any more, keeping their exit
    // codes, so that a long run's memory does not grow with every program
    // that ever ran.
    void LetGoOfEndedProcesses();
    bool CanLetGo(const std::shared_ptr<Process>& process) const;
    void Teardown();
    std::deque<DWORD> endedOrder_;
    std::deque<std::pair<DWORD, DWORD>> endedCodes_;  // (id, exit code), oldest first
    std::vector<LeakReport> leaks_;
    int unmodelled_ = 0;
    DWORD nextId_ = 0x100;
    bool booted_ = false;
};

// The current device; aborts with a message when there is none.
Device& Dev();

// Subsystem hooks, implemented by each subsystem.
namespace storage {
void Boot(Device& device);                        // lays profile files and registry, loads persisted registry
void OnProcessEnd(Device& device, Process& process, LeakReport& leaks);
void InsertCard(Device& device, const std::wstring& name, uint64_t totalBytes);  // the person inserts a storage card
void RemoveCard(Device& device, const std::wstring& name);
}  // namespace storage
namespace user {
void Boot(Device& device);
void OnThreadEnd(Device& device, Thread& thread);
void OnProcessEnd(Device& device, Process& process, LeakReport& leaks);
void PersonKey(Device& device, BYTE virtualKey, bool down, bool repeatWhileHeld);
// The pen's message (WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP) at a screen point.
void PersonPen(Device& device, UINT message, int x, int y);
void PersonAnswer(Device& device, int answer);
int OpenMessageBoxes(const Device& device);
}  // namespace user
namespace shell {
void Boot(Device& device);  // starts the device's own programs
void OnProcessEnd(Device& device, Process& process, LeakReport& leaks);
}  // namespace shell

}  // namespace sim

namespace sim::storage {
// Host path of a device path ("\Windows\x.exe"), resolved without regard to
// case against what exists; a missing last part keeps its spelling.
std::string HostPathOf(const Device& device, std::wstring_view devicePath);
// Reads a whole device file; false when it does not exist or is a directory.
bool ReadWholeFile(const Device& device, std::wstring_view devicePath, std::string* content);
bool WriteWholeFile(Device& device, std::wstring_view devicePath, const std::string& content);
// Opens a device file as the loader maps a program or a library: for reading,
// shared for reading only, so that while the returned object lives the file
// can be read and copied but not written, replaced, moved or deleted (a
// sharing violation). It is in no process's handle table and goes with the
// object. Null when there is no such file.
std::shared_ptr<KernelObject> MapFile(Device& device, std::wstring_view devicePath);
// True when the storage card that held a mapped file was removed.
bool MappedFileGone(const KernelObject& file);
}  // namespace sim::storage
