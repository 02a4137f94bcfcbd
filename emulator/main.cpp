// morvik-emu: runs the programs on a simulated device for a person.
//
//   morvik-emu run [SCENARIO] [--device DIR] [--profile NAME] [--report DIR] [--out DIR] [--quiet]
//
// Exit codes: 0 when every expectation held, 1 when one failed or the run
// could not go on, 2 on a usage or scenario syntax error or a device folder
// that is no device's.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "emulator/Checks.h"
#include "emulator/Report.h"
#include "emulator/Scenario.h"

namespace {

// The caller picks the stream: stdout when help was asked for, stderr when the text explains a
// wrong call. The exit code is also left to the caller.
void Usage(FILE* out) {
    std::fputs(
        "usage: morvik-emu run [SCENARIO] [--device DIR] [--profile NAME] [--report DIR] [--out DIR] [--quiet]\n"
        "       morvik-emu check-config FILE\n"
        "       morvik-emu check-lng FILE\n"
        "\n"
        "check-config reads a configuration file as the device does and prints the message box\n"
        "the device would show and the record it goes on with; check-lng loads a language file\n"
        "as the programs do and prints its message, its languages, every text whose\n"
        "conversions do not fit the arguments of its string number, every string the programs\n"
        "use that is missing, every translation missing from a section, and every translation\n"
        "whose conversions differ from the first language's. Both exit 1 on an error.\n"
        "\n"
        "Boots a simulated device, plays the scenario (emulator/SCENARIO.md describes the\n"
        "language) and prints the device journal as it goes. Without SCENARIO it plays the\n"
        "demonstration, scenarios/demo.scn.\n"
        "\n"
        "  --device DIR    the device folder (default $TMPDIR/morvik-device); a fresh boot empties it of\n"
        "                  what an earlier boot made there, and refuses a folder that is no device's\n"
        "  --profile NAME  the device profile (default: the scenario's, else ppc-phone-wm5)\n"
        "  --report DIR    writes the run's report, DIR/index.html, with its pictures beside it\n"
        "  --out DIR       where screenshots with a relative path and the pictures of a failed\n"
        "                  expect-screen go (default: the report's folder, else the current folder)\n"
        "  --quiet         print only the outcome, not the journal\n"
        "\n"
        "Exit codes: 0 all expectations held, 1 one failed, 2 usage or syntax error or a refused\n"
        "device folder.\n",
        out);
}

// The path starts from the source folder, so the demonstration does not depend on a scenarios
// folder under the current one.
std::string DemoPath() { return std::string(MORVIK_SOURCE_DIR) + "/scenarios/demo.scn"; }

// Below one minute the milliseconds are kept: 59999 gives "59.999s". From 60000 on they are
// dropped and the larger form is used, so 60000 gives "0h01m00s" and 3723456 gives "1h02m03s".
// Hours are not folded into days. The casts make the arguments match %llu whatever integer type
// sim::Ms is.
std::string Clock(sim::Ms ms) {
    char buffer[48];
    if (ms < 60000) {
        std::snprintf(buffer, sizeof buffer, "%llu.%03llus", static_cast<unsigned long long>(ms / 1000),
                      static_cast<unsigned long long>(ms % 1000));
        return buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%lluh%02llum%02llus", static_cast<unsigned long long>(ms / 3600000),
                  static_cast<unsigned long long>(ms / 60000 % 60), static_cast<unsigned long long>(ms / 1000 % 60));
    return buffer;
}

// Carries one run from its arguments to the exit code that main returns. The options must be
// complete before the Runner is built from them, and the report is written before the outcome is
// judged, so a failed run gets one too.
int Run(int argc, char** argv) {
    std::string scenarioPath;
    emu::RunOptions options;
    bool quiet = false;
    std::string report;
    for (int i = 2; i < argc; ++i) {
        std::string argument = argv[i];
        // A value is taken only if another argument follows. As the last argument, --report or any
        // other option that needs a value falls through to the unknown option branch and ends with
        // 2.
        if ((argument == "--report" || argument == "--out") && i + 1 < argc) {
            (argument == "--report" ? report : options.outputFolder) = argv[++i];
        } else if ((argument == "--device" || argument == "--profile") && i + 1 < argc) {
            std::string value = argv[++i];
            if (argument == "--device") {
                options.deviceFolder = value;
                // The flag records that the folder came from the command line, which the value
                // alone could not tell from a default.
                options.deviceForced = true;
            } else {
                options.profile = value;
                options.profileForced = true;
            }
        } else if (argument == "--quiet") {
            quiet = true;
        } else if (argument == "--help" || argument == "-h") {
            // Arguments are read from left to right, so help wins over whatever follows it, but a
            // wrong argument before it has already ended the run with 2.
            Usage(stdout);
            return 0;
        } else if (!argument.empty() && argument[0] == '-') {
            std::fprintf(stderr, "morvik-emu: unknown option %s\n", argument.c_str());
            Usage(stderr);
            return 2;
        } else if (scenarioPath.empty()) {
            scenarioPath = argument;
        } else {
            std::fprintf(stderr, "morvik-emu: more than one scenario given\n");
            return 2;
        }
    }
    // This has to be noted before the path is filled in, since afterwards a demonstration looks
    // like any named scenario.
    bool demo = scenarioPath.empty();
    if (demo) scenarioPath = DemoPath();

    emu::Scenario scenario;
    emu::ParseError parseError;
    // The scenario is read before a device exists, so a syntax error ends here without anything
    // having been booted.
    if (!emu::LoadScenario(scenarioPath, &scenario, &parseError)) {
        std::fprintf(stderr, "%s\n", parseError.Text().c_str());
        return 2;
    }
    if (demo && !quiet)
        std::printf("morvik-emu: the demonstration: a device as it is before Morvik is installed (%s)\n",
                    scenarioPath.c_str());

    // Progress for long stretches of virtual time, at most about once a host second.
    auto lastShown = std::chrono::steady_clock::now();
    // The callback holds references to scenario and lastShown, so both must outlive the run. It
    // writes to stderr, which keeps progress out of a journal redirected from stdout.
    options.progress = [&](const emu::Command& command, sim::Ms done, sim::Ms total) {
        auto now = std::chrono::steady_clock::now();
        // The last step of a stretch is shown however soon it comes: 300 ms after the previous
        // message, 5000 of 60000 is skipped but 60000 of 60000 is printed.
        if (now - lastShown < std::chrono::seconds(1) && done < total) return;
        lastShown = now;
        std::fprintf(stderr, "morvik-emu: %s:%d %s: %s of %s\n", scenario.file.c_str(), command.line,
                     command.source.c_str(), Clock(done).c_str(), Clock(total).c_str());
    };

    // Declared before the runner that uses it, so it is destroyed after it.
    sim::Device device;
    if (!quiet)
        device.journal.echo = [](const std::string& line) {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
        };
    // The journal is printed as it goes; only what expectations still need
    // stays in memory, unless the report shows it all.
    options.forgetJournal = report.empty();
    // Done after all arguments are read, so --out wins over --report in either order. With
    // neither, the folder stays empty.
    if (options.outputFolder.empty()) options.outputFolder = report;
    emu::Runner runner(device, options);
    emu::RunResult result = runner.Run(scenario);
    // What the device writes while it is torn down is no part of the run.
    device.journal.echo = nullptr;
    // Journal lines may still sit in the stdout buffer; flushing puts them ahead of the stderr
    // messages below when both go to one terminal or file.
    std::fflush(stdout);
    if (!report.empty()) {
        // A report that cannot be written is only mentioned: the exit code still follows the run's
        // outcome.
        std::string problem;
        if (emu::WriteReport(report, scenario, result, device, runner.Booted(), &problem))
            std::fprintf(stderr, "morvik-emu: the report is %s/index.html\n", report.c_str());
        else
            std::fprintf(stderr, "morvik-emu: the report could not be written: %s\n", problem.c_str());
    }

    // Handled apart from the other failures because it returns 2 and has no journal lines to show.
    if (result.outcome == emu::RunResult::Outcome::FolderRefused) {
        std::fprintf(stderr, "morvik-emu: %s\n", result.message.c_str());
        return 2;
    }
    if (result.Passed()) {
        std::printf("morvik-emu: %s: passed (%zu commands, %zu journal lines, virtual time %s)\n",
                    scenario.file.c_str(), scenario.commands.size(), device.journal.Size(),
                    Clock(device.Now()).c_str());
        return 0;
    }
    const char* what = result.outcome == emu::RunResult::Outcome::ExpectationFailed ? "expectation failed"
                                                                                     : "the run stopped";
    std::fprintf(stderr, "morvik-emu: %s:%d: %s: %s\n  %s\n", scenario.file.c_str(), result.line, what,
                 result.command.c_str(), result.message.c_str());
    const sim::Journal& journal = device.journal;
    // The lines shown end at the failure, not at the end of the journal, and never past its size.
    size_t end = std::min(result.journalIndex, journal.Size());
    size_t begin = std::max(end > emu::kFailureContextLines ? end - emu::kFailureContextLines : 0, journal.First());
    std::fprintf(stderr, "  the journal before the failure (lines %zu to %zu of %zu):\n", begin + 1, end,
                 journal.Size());
    for (size_t i = begin; i < end; ++i) std::fprintf(stderr, "    %s\n", journal.Line(i).c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Each test checks argc before it reads argv[1]. The check commands take exactly one file, so
    // a missing or extra argument falls to the usage text and 2.
    if (argc >= 2 && std::strcmp(argv[1], "run") == 0) return Run(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "check-config") == 0) return emu::CheckConfigFile(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "check-lng") == 0) return emu::CheckLanguageFile(argv[2]);
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "help") == 0)) {
        Usage(stdout);
        return 0;
    }
    Usage(stderr);
    return 2;
}
