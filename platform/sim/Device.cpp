/*
 * Runs one simulated device on the host: boots it from a profile, starts and ends its processes,
 * plays a scripted person's input into it and keeps its clock. Most input methods write the act to
 * the journal, hand it to the user or storage part and then let the ready threads run before they
 * return. API calls find the device through one static slot, while registered programs, libraries
 * and the failure handler are static and shared by all devices. A process ends in stages:
 * EndProcess marks its threads killed, ThreadFinished notices the last one, FinishProcess reports
 * leaks and frees its state, and LetGoOfEndedProcesses drops the record later.
 */
#include "sim/Device.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "device/DisplayState.h"
#include "device/Locales.h"
#include "device/RegistryValues.h"
#include "kernel/Image.h"
#include "shell/ShellOpen.h"
#include "shell/ShellState.h"
#include "storage/StorageState.h"
#include "user/KeyboardLayout.h"
#include "user/UserState.h"
#include "sim/DeviceFolder.h"
#include "sim/Keys.h"
#include "kernel/SystemTime.h"

namespace sim {

namespace {
Device*& CurrentSlot() {
    static Device* current = nullptr;
    return current;
}

// Built on the first call, so a registration made from another file's static initialiser finds a
// ready map.
std::map<std::wstring, ProgramEntry>& Programs() {
    static std::map<std::wstring, ProgramEntry> programs;
    return programs;
}

// Empty until SetFailureHandler is called, so BusyThread tests it before use.
std::function<void(const std::string&)>& FailureHandler() {
    static std::function<void(const std::string&)> handler;
    return handler;
}

// The plus sign is added by hand, as to_string writes only a minus: 1500 gives "+1500ms", -20
// gives "-20ms" and 0 gives "+0ms".
std::string SignedMs(int64_t ms) { return (ms >= 0 ? "+" : "") + std::to_string(ms) + "ms"; }

// FindLibrary hands out pointers into this map. They stay good while other names are added, but
// registering the same name again overwrites the image they point to.
std::map<std::wstring, LibraryImage>& Libraries() {
    static std::map<std::wstring, LibraryImage> libraries;
    return libraries;
}

// Folds only A to Z, whatever the host's locale. Names that differ in the case of any other letter
// stay different keys.
std::wstring LowerWide(std::wstring text) {
    for (auto& c : text)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    return text;
}

// 2008-06-02 08:30:00 UTC in 100 ns units since 1601: the default boot moment.
constexpr uint64_t kDefaultBootFileTime = 128568726000000000ull;
}  // namespace

void ReleaseHeap(Process& process);  // kernel/MemoryApi.cpp

// Not a plain getter: each use is counted by the scheduler, and without a device the host program
// aborts. Device::Current() neither counts nor aborts, and may return null.
Device& Dev() {
    Device* device = Device::Current();
    if (device == nullptr) {
        std::fprintf(stderr, "sim: a device call was made with no current device\n");
        std::abort();
    }
    device->scheduler.CountCall();
    return *device;
}

Device* Device::Current() { return CurrentSlot(); }

// The device built last becomes the current one, even if another held the slot. The hooks capture
// this, so they hold only while the device stays at the same address.
Device::Device() {
    CurrentSlot() = this;
    scheduler.onThreadFinished = [this](Thread* thread) { ThreadFinished(thread); };
    scheduler.onBusyThread = [this](Thread* thread) { BusyThread(thread); };
}

Device::~Device() {
    Teardown();
    if (CurrentSlot() == this) CurrentSlot() = nullptr;
}

void Device::RegisterProgram(const std::wstring& name, ProgramEntry entry) { Programs()[LowerWide(name)] = entry; }

void Device::RegisterLibrary(const LibraryImage& image) { Libraries()[LowerWide(image.name)] = image; }

// Null for an unknown name. CreateProcess accepts a null entry, but then makes a process with no
// thread.
ProgramEntry Device::FindProgram(const std::wstring& name) {
    auto found = Programs().find(LowerWide(name));
    return found == Programs().end() ? nullptr : found->second;
}

const LibraryImage* Device::FindLibrary(const std::wstring& name) {
    auto found = Libraries().find(LowerWide(name));
    return found == Libraries().end() ? nullptr : &found->second;
}

std::string Device::ProfilesFolder() { return std::string(MORVIK_SOURCE_DIR) + "/platform/profiles"; }

// A name without a slash is looked up in the profiles folder, and the suffix is added only if no
// file has the name as given: "x" becomes "<profiles>/x.profile". The length test comes first
// because size() - 8 would wrap round on a shorter path and make substr throw.
bool Device::Boot(const std::string& profilePath, const std::string& deviceFolder, bool fresh, std::string* error) {
    Profile loaded;
    std::string path = profilePath;
    if (path.find('/') == std::string::npos) path = ProfilesFolder() + "/" + path;
    if (path.size() < 8 || path.substr(path.size() - 8) != ".profile") {
        if (!std::filesystem::exists(path)) path += ".profile";
    }
    if (!loaded.Load(path, error)) return false;
    return Boot(loaded, deviceFolder, fresh, error);
}

bool Device::Boot(const Profile& loaded, const std::string& deviceFolder, bool fresh, std::string* error) {
    // A profile that cannot give a device leaves the folder as it was.
    if (!loaded.Check(error)) return false;
    // Parsed into a local, so a bad start moment fails before the folder is touched or any member
    // changes.
    uint64_t startFileTime = kDefaultBootFileTime;
    std::string start = loaded.Get("clock", "start");
    if (!start.empty() && !ParseUtcMoment(start, &startFileTime)) {
        if (error) *error = "profile: bad [clock] start: " + start;
        return false;
    }
    // Only a folder the stand-in made is emptied, and only of what it made there.
    if (!PrepareDeviceFolder(deviceFolder, fresh, error)) return false;
    // The members change only after every check has passed; a refused boot keeps the earlier
    // profile, folder and clock.
    profile = loaded;
    folder = deviceFolder;
    bootFileTime = startFileTime;
    tickAtBoot = static_cast<uint32_t>(profile.Int("clock", "tick_start", 0));
    ++bootCount;
    booted_ = true;
    BootSubsystems();
    // Lets the threads started during boot run before the caller gets control back.
    scheduler.RunReady();
    return true;
}

bool Device::InstallProgram(const std::wstring& devicePath, const std::wstring& programName) {
    return storage::WriteWholeFile(*this, devicePath, ProgramImageText(programName));
}

// The room left is compared instead of the sum, so a huge duration cannot overflow: it ends at
// kNever - 1. At 1000 ms, RunFor(500) runs until 1500.
void Device::RunFor(Ms milliseconds) {
    Ms now = scheduler.Elapsed();
    RunUntil(milliseconds > kNever - 1 - now ? kNever - 1 : now + milliseconds);
}

void Device::RunUntil(Ms time) { scheduler.RunUntil(time); }

// Here limit is a duration from now, unlike the absolute time of the other overload. The predicate
// is asked once more at the end, so the result tells whether it holds and not merely why the run
// stopped.
bool Device::RunUntil(const std::function<bool()>& predicate, Ms limit) {
    Ms now = scheduler.Elapsed();
    scheduler.RunUntil(limit > kNever - 1 - now ? kNever - 1 : now + limit, predicate);
    return predicate();
}

// Returns 0 on failure, with the error code only in the journal. The program may already have
// ended when this returns; the local shared pointer keeps its record, so the id can still be read.
DWORD Device::Start(const std::wstring& devicePath, const std::wstring& arguments) {
    DWORD error = 0;
    std::shared_ptr<Process> process = shell::OpenAsShell(*this, devicePath, arguments, &error);
    if (!process) {
        LogAs("person", "start-failed", Quote(devicePath) + " error=" + std::to_string(error));
        return 0;
    }
    scheduler.RunReady();
    return process->id;
}

// Runs fn on a thread of a new process, so that API calls inside it have a current process. The
// process is made without an entry, which makes this thread its first one: when fn returns,
// ThreadFinished ends the whole process.
void Device::Call(const std::function<void()>& fn, const std::wstring& processName) {
    bool done = false;
    std::function<void()> body = fn;
    std::wstring image = processName.find(L'\\') == std::wstring::npos ? L"\\Windows\\" + processName : processName;
    auto process = CreateProcess(image, nullptr, L"");
    auto thread = CreateThreadIn(*process, [&done, body]() -> DWORD {
        body();
        done = true;
        return 0;
    });
    // A call stopped as a busy loop has been reported; it never returns.
    scheduler.RunUntil(scheduler.Elapsed() + 24ull * 3600 * 1000, [&done, &thread] { return done || thread->busy; });
    // The limit is 86,400,000 virtual milliseconds. A call that blocks for longer aborts the host
    // program, while one stopped as busy lets Call return normally.
    if (!done && !thread->busy) {
        std::fprintf(stderr, "sim: Device::Call did not return within a virtual day\n");
        std::abort();
    }
    scheduler.RunReady();
}

// The map owns the process, so the pointer is good only until the record is let go. Ended
// processes are still found here for a while.
Process* Device::FindProcess(DWORD id) const {
    auto found = processes.find(id);
    return found == processes.end() ? nullptr : found->second.get();
}

// Ended processes are passed over, since their records outlive them. If several of the same name
// are alive, the last one met is returned.
Process* Device::FindProcessByName(const std::wstring& name) const {
    Process* newest = nullptr;
    for (auto& [id, process] : processes)
        if (!process->ended && LowerWide(process->name) == LowerWide(name)) newest = process.get();
    return newest;
}

bool Device::Running(DWORD processId) const {
    Process* process = FindProcess(processId);
    return process != nullptr && !process->ended;
}

// Looks in the record first, then among the codes kept from dropped records. STILL_ACTIVE is also
// the answer for an id that was never given out or whose code has since been pushed out, so
// Running is the way to ask whether a process lives.
DWORD Device::ExitCode(DWORD processId) const {
    if (Process* process = FindProcess(processId)) return process->exitCode;
    for (auto& [id, code] : endedCodes_)
        if (id == processId) return code;
    return STILL_ACTIVE;
}

// A use count of 1 means that only the processes map owns the process, or only its thread list
// owns a thread. The argument must stay a reference: a copy would raise the count to 2, and no
// process would ever be let go.
bool Device::CanLetGo(const std::shared_ptr<Process>& process) const {
    // A handle, a thread's handle or a scheduler entry still names it; and a
    // thread of it that is running now must not lose its record under it.
    if (!process->ended || process.use_count() > 1) return false;
    for (auto& thread : process->threads)
        if (!thread->finished || thread->scheduled > 0 || thread.use_count() > 1 ||
            thread.get() == scheduler.Current())
            return false;
    return true;
}

void Device::LetGoOfEndedProcesses() {
    size_t excess = endedOrder_.size() > kKeptEndedProcesses ? endedOrder_.size() - kKeptEndedProcesses : 0;
    // A thread that ended while it waited with a time-out (every thread a
    // restart kills, for one) still has its deadline queued until that comes.
    if (excess > 0) scheduler.DropDeadlinesOfFinishedThreads();
    // The number of rounds is fixed beforehand, so an id put back at the end is not met again in
    // the same call. With three ended processes too many, the three oldest are tried once each.
    for (size_t i = 0; i < excess; ++i) {
        DWORD id = endedOrder_.front();
        endedOrder_.pop_front();
        auto found = processes.find(id);
        if (found == processes.end()) continue;
        if (!CanLetGo(found->second)) {
            endedOrder_.push_back(id);  // tried again on a later round
            continue;
        }
        // The exit code is saved before the record goes, so that ExitCode can still answer for
        // this id.
        endedCodes_.emplace_back(id, found->second->exitCode);
        if (endedCodes_.size() > kKeptExitCodes) endedCodes_.pop_front();
        processes.erase(found);
    }
}

// ---- the scripted person ----

void Device::Press(BYTE virtualKey) {
    LogAs("person", "press", KeyName(virtualKey));
    user::PersonKey(*this, virtualKey, true, true);
    scheduler.RunReady();
}

void Device::Release(BYTE virtualKey) {
    LogAs("person", "release", KeyName(virtualKey));
    user::PersonKey(*this, virtualKey, false, true);
    scheduler.RunReady();
}

// Virtual time passes between press and release, so timers that fall due meanwhile run with the
// key down.
void Device::Hold(BYTE virtualKey, Ms milliseconds) {
    Press(virtualKey);
    RunFor(milliseconds);
    Release(virtualKey);
}

void Device::Click(BYTE virtualKey, Ms downMs) { Hold(virtualKey, downMs); }

// The gap counts from the first release to the second press. With downMs 50 and gapMs 100, the two
// presses are 150 ms apart.
void Device::DoubleClick(BYTE virtualKey, Ms downMs, Ms gapMs) {
    Click(virtualKey, downMs);
    RunFor(gapMs);
    Click(virtualKey, downMs);
}

// The threads get to handle the key going down before it comes up, but unlike in Click no time is
// asked to pass between the two.
void Device::TypeKey(BYTE virtualKey) {
    LogAs("person", "type", KeyName(virtualKey));
    user::PersonKey(*this, virtualKey, true, false);
    scheduler.RunReady();
    user::PersonKey(*this, virtualKey, false, false);
    scheduler.RunReady();
}

// All or nothing: every character is matched to a key before the first stroke is sent, so a
// character the keyboard lacks leaves nothing half typed and is reported through missing.
bool Device::TypeText(const std::wstring& text, wchar_t* missing) {
    struct Stroke {
        BYTE key = 0;
        bool shift = false;
    };
    std::vector<Stroke> strokes;
    for (wchar_t character : text) {
        Stroke stroke;
        if (!user::KeyFor(character, user->keys, &stroke.key, &stroke.shift)) {
            if (missing != nullptr) *missing = character;
            return false;
        }
        strokes.push_back(stroke);
    }
    LogAs("person", "type-text", Quote(text));
    for (const Stroke& stroke : strokes) {
        // Shift goes down and up around each shifted character, so "AB" presses it twice.
        if (stroke.shift) Press(VK_SHIFT);
        TypeKey(stroke.key);
        if (stroke.shift) Release(VK_SHIFT);
    }
    return true;
}

bool Device::PenIsDown() const { return user != nullptr && user->penDown; }

// The pen methods keep the order down, moves, up. A call out of order returns false and leaves no
// journal entry.
bool Device::PenDown(int x, int y) {
    if (PenIsDown()) return false;
    LogAs("person", "pen-down", std::to_string(x) + "," + std::to_string(y));
    user::PersonPen(*this, WM_LBUTTONDOWN, x, y);
    scheduler.RunReady();
    return true;
}

bool Device::PenMove(int x, int y) {
    if (!PenIsDown()) return false;
    LogAs("person", "pen-move", std::to_string(x) + "," + std::to_string(y));
    user::PersonPen(*this, WM_MOUSEMOVE, x, y);
    scheduler.RunReady();
    return true;
}

bool Device::PenUp(int x, int y) {
    if (!PenIsDown()) return false;
    LogAs("person", "pen-up", std::to_string(x) + "," + std::to_string(y));
    user::PersonPen(*this, WM_LBUTTONUP, x, y);
    scheduler.RunReady();
    return true;
}

// With the pen already down this does nothing; in particular it does not lift it.
void Device::Tap(int x, int y) {
    if (PenDown(x, y)) PenUp(x, y);
}

void Device::AnswerMessageBox(int answer) {
    user::PersonAnswer(*this, answer);
    scheduler.RunReady();
}

int Device::OpenMessageBoxes() const { return user::OpenMessageBoxes(*this); }

void Device::Suspend() {
    if (scheduler.Suspended()) return;
    LogAs("person", "suspend", "");
    scheduler.SetSuspended(true);
}

void Device::Wake() {
    // A wake without a suspend is ignored, so the journal gets one entry for each real change.
    if (!scheduler.Suspended()) return;
    LogAs("person", "wake", "");
    scheduler.SetSuspended(false);
    device::PowerOnWake(*this);
    scheduler.RunUntil(scheduler.Elapsed());
}

bool Device::SetClock(const SYSTEMTIME& utc) {
    uint64_t wanted;
    if (!ToFileTime(utc, &wanted)) {
        char moment[48];
        // The fields are 16 bits wide and may hold nonsense here. At five digits each the text
        // takes 43 characters and the terminator, which fits the buffer.
        std::snprintf(moment, sizeof moment, "\"%04u-%02u-%02u %02u:%02u:%02u.%03u\"", unsigned{utc.wYear},
                      unsigned{utc.wMonth}, unsigned{utc.wDay}, unsigned{utc.wHour}, unsigned{utc.wMinute},
                      unsigned{utc.wSecond}, unsigned{utc.wMilliseconds});
        LogAs("person", "set-clock-refused", moment);
        return false;
    }
    // The difference is signed, so the clock can go back. A wanted time half a second earlier is
    // -5,000,000 units of 100 ns, which gives -500 ms; a fraction of a millisecond is cut off.
    WideTime delta = (static_cast<WideTime>(wanted) - static_cast<WideTime>(FileTimeNow())) / kFileTimeUnitsPerMs;
    return MoveClock(static_cast<int64_t>(delta));
}

bool Device::MoveClock(int64_t deltaMs) { return MoveClockAs("person", deltaMs); }

// The range is checked before the offset changes, so a refused move has no effect beyond its
// journal entry. Moves add up: +1000 and then -250 leave the offset 750 higher.
bool Device::MoveClockAs(std::string_view actor, int64_t deltaMs) {
    WideTime target = static_cast<WideTime>(FileTimeNow()) + static_cast<WideTime>(deltaMs) * kFileTimeUnitsPerMs;
    if (!InSystemTimeRange(target)) {
        LogAs(actor, "set-clock-refused", SignedMs(deltaMs));
        return false;
    }
    clockOffsetMs += deltaMs;
    LogAs(actor, "set-clock", SignedMs(deltaMs));
    return true;
}

void Device::InsertCard(const std::wstring& name, uint64_t totalBytes) {
    LogAs("person", "insert-card", Quote(name) + (totalBytes ? " size=" + std::to_string(totalBytes) : ""));
    storage::InsertCard(*this, name, totalBytes);
    scheduler.RunReady();
}

void Device::RemoveCard(const std::wstring& name) {
    LogAs("person", "remove-card", Quote(name));
    // The card's files must go first, because the next call ends the programs whose files are
    // gone. RunReady then lets the ready threads run.
    storage::RemoveCard(*this, name);
    EndProgramsWhoseFilesWent(*this);
    scheduler.RunReady();
}

std::string Device::HostPath(const std::wstring& devicePath) const { return storage::HostPathOf(*this, devicePath); }

// ---- the simulation's own parts ----

Process* Device::CurrentProcess() const {
    // Null when no simulated thread is running, as when the host program calls the device
    // directly; ActorLabel then answers "device".
    Thread* thread = scheduler.Current();
    return thread == nullptr ? nullptr : thread->process;
}

std::string Device::ActorLabel() const {
    Process* process = CurrentProcess();
    return process == nullptr ? "device" : process->label;
}

void Device::Log(std::string_view kind, std::string_view details) { LogAs(ActorLabel(), kind, details); }

// Stamped with the scheduler's elapsed time and not the settable clock, so MoveClock does not
// upset the order of the entries.
void Device::LogAs(std::string_view actor, std::string_view kind, std::string_view details) {
    journal.Write(scheduler.Elapsed(), actor, kind, details);
}

void Device::NoteUnmodelled(std::string_view call, std::string_view what) {
    ++unmodelled_;
    Log("unmodelled", std::string(call) + (what.empty() ? "" : " ") + std::string(what));
}

// Static, so it stays in force for devices built later. An empty function removes it.
void Device::SetFailureHandler(std::function<void(const std::string&)> handler) {
    FailureHandler() = std::move(handler);
}

// Runs on the busy thread, which the scheduler then stops for good.
void Device::BusyThread(Thread* thread) {
    ++unmodelled_;
    Log("unmodelled", "busy-thread pid=" + std::to_string(thread->process->id) + " tid=" +
                          std::to_string(thread->id) + " calls=" + std::to_string(thread->callsAtMoment) +
                          " (polls without ever blocking, so the clock cannot move; the thread is stopped)");
    // Takes the last journal line, so nothing may be logged between the entry above and this call.
    if (FailureHandler()) FailureHandler()(journal.Line(journal.Size() - 1));
}

// Processes and threads draw on the same counter, so their ids do not collide: a process with id n
// that starts with an entry has n + 4 as its first thread.
DWORD Device::NewId() {
    DWORD id = nextId_;
    nextId_ += 4;
    return id;
}

// The system time goes on through a suspend: it counts elapsed time. A run
// long enough to pass the end of the range finds the clock standing there.
uint64_t Device::FileTimeNow() const {
    // With 90,000 ms elapsed and an offset of -30,000, the clock stands 60,000 ms, or 600,000,000
    // units, after the boot moment. A result before 1601 is held at 0.
    WideTime now = static_cast<WideTime>(bootFileTime) +
                   (static_cast<WideTime>(scheduler.Elapsed()) + clockOffsetMs) * kFileTimeUnitsPerMs;
    if (now < 0) return 0;
    return InSystemTimeRange(now) ? static_cast<uint64_t>(now) : kLastFileTime;
}

int64_t Device::TimeZoneBiasMinutes() const { return profile.Int("clock", "bias_minutes", 0); }

std::shared_ptr<Process> Device::CreateProcess(const std::wstring& imagePath, ProgramEntry entry,
                                               const std::wstring& arguments) {
    // Old records are trimmed here, just before a new one is added, so ended processes do not pile
    // up over a long run.
    LetGoOfEndedProcesses();
    auto process = std::make_shared<Process>();
    process->id = NewId();
    process->imagePath = imagePath;
    size_t slash = imagePath.find_last_of(L'\\');
    process->name = slash == std::wstring::npos ? imagePath : imagePath.substr(slash + 1);
    process->label = Narrow(process->name);
    // Kept with the process because the entry gets a writable pointer into it. It must not be
    // resized while the program runs.
    process->commandLine.assign(arguments.begin(), arguments.end());
    process->commandLine.push_back(0);
    // The same value for every process, so an instance handle cannot tell two processes apart.
    process->instance = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x00010000));
    processes[process->id] = process;
    LogAs(ActorLabel(), "process-start",
          process->label + " pid=" + std::to_string(process->id) + " image=" + Quote(imagePath) +
              " args=" + Quote(arguments));
    if (entry != nullptr) {
        // The thread's body holds a raw pointer on purpose: a shared one would make the process
        // own itself through its thread, and CanLetGo would never see a use count of 1.
        Process* raw = process.get();
        CreateThreadIn(*process, [raw, entry]() -> DWORD {
            int code = entry(raw->instance, nullptr, raw->commandLine.data(), SW_SHOW);
            return static_cast<DWORD>(code);
        });
    }
    return process;
}

// The thread list owns the thread, while the scheduler is given a raw pointer. The first thread
// added counts as the main one, whose return ends the process.
std::shared_ptr<Thread> Device::CreateThreadIn(Process& process, std::function<DWORD()> body) {
    auto thread = std::make_shared<Thread>();
    thread->id = NewId();
    thread->process = &process;
    thread->body = std::move(body);
    process.threads.push_back(thread);
    scheduler.Start(thread.get());
    return thread;
}

// The first call wins: later ones, such as from a thread that is being unwound, neither change the
// exit code nor start again. Called from a thread of the same process it does not return but
// throws ThreadKilled, so that the stack unwinds; called from elsewhere it returns, perhaps before
// the other threads have unwound.
void Device::EndProcess(Process& process, DWORD exitCode) {
    if (process.exiting || process.ended) return;
    process.exiting = true;
    process.exitCode = exitCode;
    Thread* self = scheduler.Current();
    for (auto& thread : process.threads) {
        if (thread->finished) continue;
        thread->killed = true;
        // A blocked thread must be made ready, or it would never run to notice that it was killed.
        // The calling thread is already running and leaves by the throw below.
        if (thread.get() != self) scheduler.MakeReady(thread.get());
    }
    // Covers a process with no live threads, for which no later ThreadFinished would come.
    if (process.LiveThreads() == 0) FinishProcess(process);
    if (self != nullptr && self->process == &process) throw ThreadKilled{};
}

void Device::ThreadFinished(Thread* thread) {
    user::OnThreadEnd(*this, *thread);
    Process& process = *thread->process;
    if (!process.exiting && !process.threads.empty() && process.threads.front().get() == thread) {
        // Returning from the program's entry ends the whole process.
        EndProcess(process, thread->exitCode);
        // The waiters on this thread are not forgotten: FinishProcess wakes those of all the
        // threads once the process is over.
        return;
    }
    if (process.exiting && !process.ended && process.LiveThreads() == 0) FinishProcess(process);
    thread->WakeWaiters();
}

void Device::FinishProcess(Process& process) {
    if (process.ended) return;
    LeakReport leaks;
    leaks.process = process.label;
    // Everything is counted while it still exists; ReleaseProcessState below empties these lists.
    leaks.handles = static_cast<int>(process.handles.size());
    leaks.modules = 0;
    for (auto& [value, module] : process.modules) leaks.modules += module.references;
    user::OnProcessEnd(*this, process, leaks);
    storage::OnProcessEnd(*this, process, leaks);
    shell::OnProcessEnd(*this, process, leaks);
    LogAs(process.label, "process-exit", "pid=" + std::to_string(process.id) + " code=" +
                                             std::to_string(static_cast<int32_t>(process.exitCode)) +
                                             (process.endedBy.empty() ? "" : " by=" + process.endedBy));
    // A process the system ended (its card went) did not leave anything
    // behind itself: the system takes it all back, as at a restart.
    if (leaks.Any() && process.endedBy.empty()) {
        std::string details;
        // Leaves out zero counts, so two handles and one timer read "handles=2 timers=1".
        auto add = [&details](const char* what, int count) {
            if (count) details += std::string(details.empty() ? "" : " ") + what + "=" + std::to_string(count);
        };
        add("handles", leaks.handles);
        add("windows", leaks.windows);
        add("classes", leaks.classes);
        add("timers", leaks.timers);
        add("hotkeys", leaks.hotKeys);
        add("gdi", leaks.gdiObjects);
        add("menus", leaks.menus);
        add("modules", leaks.modules);
        LogAs(process.label, "leak", details);
        leaks_.push_back(leaks);
    }
    ReleaseProcessState(process);
    // The state is released and the process marked ended before any waiter is woken, so whoever
    // waited finds a finished process.
    process.ended = true;
    endedOrder_.push_back(process.id);
    for (auto& thread : process.threads) thread->WakeWaiters();
    process.WakeWaiters();
}

// The StartUp folder comes last, because its programs need storage, windows and shell to be up.
void Device::BootSubsystems() {
    LogAs("device", "boot", Quote(profile.Get("device", "name", "device")) + " profile=" +
                                Quote(std::filesystem::path(profile.path).filename().string()));
    storage::Boot(*this);
    device::LocaleBoot(*this);
    device::BootCountBoot(*this);
    user::Boot(*this);
    shell::Boot(*this);
    device::PowerBoot(*this);
    device::StartStartUpFolder(*this);
}

void Device::ReleaseProcessState(Process& process) {
    process.handles.clear();
    process.modules.clear();
    process.imageFile.reset();
    ReleaseHeap(process);
    for (auto& [key, slot] : process.locals) {
        // The slot is raw memory from SimProcessLocalSlot, so its destructor is called by hand
        // before the memory is given back.
        slot.destruct(slot.memory);
        ::operator delete(slot.memory);
    }
    process.locals.clear();
}

void Device::Teardown() {
    // Destructors that run while the threads unwind may call Dev(), which must find this device
    // and not one built later.
    CurrentSlot() = this;
    // End every process so that the threads' stacks unwind before the device goes.
    for (auto& [id, process] : processes) {
        if (process->ended) continue;
        // With exiting already set, ThreadFinished does not call EndProcess for the main thread;
        // the last thread to finish leads straight to FinishProcess.
        process->exiting = true;
        for (auto& thread : process->threads) {
            if (thread->finished) continue;
            thread->killed = true;
            scheduler.MakeReady(thread.get());
        }
    }
    // The suspend is lifted first so that the killed threads can run and unwind.
    scheduler.SetSuspended(false);
    scheduler.RunReady();
    for (auto& [id, process] : processes)
        if (!process->ended && process->LiveThreads() == 0) {
            // Reached for a process that never had a thread, since no ThreadFinished came for it.
            // Its state is freed without a leak report.
            process->ended = true;
            ReleaseProcessState(*process);
        }
    processes.clear();
}

}  // namespace sim

// ---- process-local state of product code ----

void* SimProcessLocalSlot(const void* key, size_t size, void (*construct)(void*), void (*destruct)(void*)) {
    // Gives each process its own copy of a variable, known by the address in key. The copy is
    // constructed on the first request, stays at the same address and lives until
    // ReleaseProcessState. Outside a simulated process there is no owner for it, so the host
    // program aborts.
    sim::Process* process = sim::Dev().CurrentProcess();
    if (process == nullptr) {
        std::fprintf(stderr, "sim: product state was reached outside a simulated process\n");
        std::abort();
    }
    auto found = process->locals.find(key);
    if (found != process->locals.end()) return found->second.memory;
    sim::ProcessLocalSlot slot;
    slot.memory = ::operator new(size);
    slot.destruct = destruct;
    construct(slot.memory);
    process->locals.emplace(key, slot);
    return slot.memory;
}
