// Scenarios: text files of things a person does to a device and of what the
// journal must then show. The language is described in emulator/SCENARIO.md.
// A scenario is parsed into commands that keep their line numbers, then played
// against a sim::Device by a Runner, which produces a RunResult.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "emulator/ScenarioNumbers.h"
#include "emulator/Snapshot.h"
#include "gdi/Pictures.h"
#include "sim/Device.h"

namespace emu {

enum class Verb {
    Profile,
    DeviceFolder,
    Boot,
    Install,
    InstallMorvik,
    InstallPackage,
    RemoveProgram,
    Reboot,
    Snapshot,
    CompareSnapshot,
    WriteFile,
    Start,
    Press,
    Release,
    Hold,
    Click,
    DoubleClick,
    Type,
    Tap,
    PenDown,
    PenMove,
    PenUp,
    TapText,
    TapAndHold,
    SoftKey,
    ChooseMenu,
    TypeText,
    Wait,
    Suspend,
    Wake,
    Lock,
    Unlock,
    PlaceCall,
    ReceiveCall,
    AnswerCall,
    EndCall,
    SetClock,
    MoveClock,
    Answer,
    InsertCard,
    RemoveCard,
    SetBattery,
    PlugCharger,
    UnplugCharger,
    Screenshot,
    ExpectScreen,
    ExpectPixel,
    Expect,
    ExpectNot,
    ExpectExit,
    ExpectText,
    ExpectWindow,
    Mark,
};

struct Command {
    int line = 0;
    Verb verb = Verb::Boot;
    std::string source;       // the line as written, trimmed (for messages)
    std::string text;         // names, paths, expected text, program name
    std::string arguments;    // start: the arguments, verbatim
    BYTE key = 0;             // key commands
    int64_t number = 0;       // durations and deltas (ms), answers, exit codes, pen and pixel x, battery level
    int64_t number2 = 0;      // pen and pixel y
    uint32_t color = 0;       // expect-pixel: 0xRRGGBB
    sim::Ms within = 0;       // expectations: how long the clock may run while waiting
    SYSTEMTIME clock{};       // set-clock
    // The scripted person's commands: choose-menu's items in turn; tap-text's
    // class (empty: any) and expect-window's class and title.
    std::vector<std::string> texts;
    std::string className;
    bool hasTitle = false;    // expect-window: a title is asked for (it may be empty)
    sim::Ms holdMs = 0;       // tap-and-hold: how long the pen stays down
};

// How long tap-and-hold holds the pen unless told: longer than the device
// waits before it takes a touch for a tap-and-hold.
constexpr sim::Ms kTapAndHoldMs = 1500;

struct Scenario {
    std::string file;  // as given, for messages
    std::string text;  // as written, for the report
    std::vector<Command> commands;
};

struct ParseError {
    std::string file;
    int line = 0;
    std::string message;
    std::string Text() const;  // "file:line: message"
};

// Parses scenario text; on failure fills error and returns false.
bool ParseScenario(const std::string& text, const std::string& fileName, Scenario* scenario, ParseError* error);
bool LoadScenario(const std::string& path, Scenario* scenario, ParseError* error);


struct RunOptions {
    std::string profile = "ppc-phone-wm5";  // used when the scenario names none
    bool profileForced = false;             // the command line's profile wins over the scenario's
    std::string deviceFolder;               // empty: the scenario's, else DefaultDeviceFolder()
    bool deviceForced = false;              // the command line's folder wins over the scenario's
    // Called now and then during long stretches of virtual time (progress for a person).
    std::function<void(const Command&, sim::Ms done, sim::Ms total)> progress;
    // Lets go of the journal lines that no expectation still to come can
    // look at, keeping the last kFailureContextLines for a failure report, so
    // that a long run holds a bounded journal. Without it the whole journal
    // stays (tests read it after the run).
    bool forgetJournal = false;
    // Where screenshots with a relative path and the pictures of a failed
    // expect-screen go; empty: the current folder.
    std::string outputFolder;
};

// How many journal lines before a failure its report shows.
constexpr size_t kFailureContextLines = 15;

// A picture of the screen taken during a run, for the report.
struct Shot {
    int line = 0;             // the screenshot command's line; 0 for the end of the run
    std::string command;      // its text
    size_t journalIndex = 0;  // the journal's size when it was taken
    sim::Ms time = 0;         // the person's time then
    std::string path;         // the file the command wrote
    sim::gdi::RgbPicture picture;
};

struct RunResult {
    // FolderRefused: the device folder is no device's, and nothing has run.
    enum class Outcome { Passed, ExpectationFailed, Error, FolderRefused };
    Outcome outcome = Outcome::Passed;
    int line = 0;             // the command that failed
    std::string command;      // its text
    std::string message;      // what went wrong
    size_t journalIndex = 0;  // journal size at the point of failure
    std::vector<Shot> shots;  // every screenshot, in the order taken
    // The pictures a failed expect-screen wrote (host paths), else empty.
    std::string actualPicture, differencePicture;
    bool Passed() const { return outcome == Outcome::Passed; }
};

std::string DefaultDeviceFolder();

// Plays a scenario on a device that has not been booted yet.
class Runner {
public:
    Runner(sim::Device& device, RunOptions options);
    RunResult Run(const Scenario& scenario);
    bool Booted() const { return booted_; }

private:
    bool EnsureBooted(const Command& command, RunResult* result);
    bool Execute(const Command& command, RunResult* result);
    void RunClock(const Command& command, sim::Ms milliseconds);
    bool RunUntilFound(const Command& command, const std::function<bool()>& found, sim::Ms limit);
    // Which commands are followed, before the next mark, by an expectation
    // that looks at the journal from the match point.
    void NoteWhereTheMatchPointIsRead(const Scenario& scenario);
    // The oldest journal line that the expectations still to come may look at.
    size_t OldestLineExpectationsNeed() const;
    // With forgetJournal: lets go of the lines before `needed`, but for the
    // failure report's lines and the first unmodelled call of the command.
    void LetGoOfLinesBefore(size_t needed);
    // Keeps the first unmodelled line the running command met, for its report.
    void NoteFirstUnmodelled();
    size_t FindFrom(const std::string& needle, size_t from) const;
    size_t FindExit(const std::string& program, int64_t code, size_t from) const;
    // The screen commands (ScreenCommands.cpp).
    bool Screenshot(const Command& command, RunResult* result);
    bool ExpectScreen(const Command& command, RunResult* result);
    bool ExpectPixel(const Command& command, RunResult* result);
    std::string OutputPath(const std::string& file) const;
    // The package commands (PackageCommands.cpp).
    bool InstallPackage(const Command& command, RunResult* result);
    bool TakeSnapshot(const Command& command);
    bool CompareSnapshot(const Command& command, RunResult* result);
    // The scripted person's commands, by what the screen shows (PersonCommands.cpp).
    bool TapText(const Command& command, RunResult* result);
    bool TapAndHold(const Command& command, RunResult* result);
    bool SoftKey(const Command& command, RunResult* result);
    bool ChooseMenu(const Command& command, RunResult* result);
    bool TypeText(const Command& command, RunResult* result);
    bool ExpectText(const Command& command, RunResult* result);
    bool ExpectWindow(const Command& command, RunResult* result);

    sim::Device& device_;
    RunOptions options_;
    std::string scenarioFolder_;  // expected pictures are found from here
    std::string profile_;
    std::string folder_;
    bool booted_ = false;
    size_t matchPoint_ = 0;  // journal index where the next expectation starts looking
    std::vector<bool> readsMatchPoint_;  // per command, see NoteWhereTheMatchPointIsRead
    size_t current_ = 0;                 // the running command
    size_t commandStart_ = 0;            // journal size when it began
    int unmodelledBefore_ = 0;           // unmodelled calls before it began
    bool unmodelledNoted_ = false;
    std::string unmodelledLine_;         // its first unmodelled line, once noted
    std::map<std::string, DeviceSnapshot> snapshots_;  // by name
};

// Programs of the emulator's own for scenarios (exit codes, a question in a
// message box); registered once per host process.
void RegisterScenarioPrograms();
// The product's programs, linked into the emulator.
void RegisterProductPrograms();

}  // namespace emu
