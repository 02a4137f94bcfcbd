// morvik-soak: plays days of daily use of the service on a simulated phone
// and checks every use as it goes (soak/DailyUse.h).
//
//   morvik-soak [--days N] [--seed S] [--device DIR]
//
// Exit codes: 0 every use went as it should, 1 one did not (the seed, the day
// and the journal of that use are printed), 2 a usage error.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "soak/DailyUse.h"

namespace {

void Usage(FILE* out) {
    std::fputs(
        "usage: morvik-soak [--days N] [--seed S] [--device DIR]\n"
        "\n"
        "Plays N days (default 7) of daily use of the service on a Pocket PC phone: presses of\n"
        "every kind, calls, reloads, clock moves, idle suspends and nights; checks each use as it\n"
        "happens and, at the end, that a click still runs its action and that the service quits\n"
        "leaving nothing behind. The same seed (default 1) plays the same days. The device folder\n"
        "defaults to $TMPDIR/morvik-soak.\n",
        out);
}

bool ParseNumber(const char* text, unsigned long long* value) {
    char* end = nullptr;
    *value = std::strtoull(text, &end, 10);
    return *text != 0 && *end == 0;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long long days = 7, seed = 1;
    const char* temp = std::getenv("TMPDIR");
    std::string folder = std::string(temp != nullptr && *temp ? temp : "/tmp") + "/morvik-soak";
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        bool valued = i + 1 < argc;
        if (argument == "--days" && valued && ParseNumber(argv[i + 1], &days) && days > 0) {
            ++i;
        } else if (argument == "--seed" && valued && ParseNumber(argv[i + 1], &seed) && seed <= 0xFFFFFFFFull) {
            ++i;
        } else if (argument == "--device" && valued) {
            folder = argv[++i];
        } else if (argument == "--help" || argument == "-h") {
            Usage(stdout);
            return 0;
        } else {
            Usage(stderr);
            return 2;
        }
    }

    sim::Device device;
    std::string error;
    if (!soak::BootWithService(device, folder, &error)) {
        std::fprintf(stderr, "morvik-soak: the device did not boot: %s\n", error.c_str());
        return 1;
    }
    soak::DailyUse use(device, static_cast<uint32_t>(seed));
    bool passed = use.Start();
    while (passed && static_cast<unsigned long long>(use.Day()) < days) {
        passed = use.PlayDay();
        if (passed && use.Day() % 7 == 0)
            std::printf("morvik-soak: day %d: %zu journal lines so far, %zu held\n", use.Day(), device.journal.Size(),
                        device.journal.Size() - device.journal.First());
    }
    passed = passed && use.Finish();
    if (!passed) {
        std::fprintf(stderr, "morvik-soak: failed: %s\n", use.Failure().c_str());
        return 1;
    }
    std::printf("morvik-soak: passed: %llu days, seed %llu: %s; %zu journal lines\n", days, seed,
                use.Counts().Text().c_str(), device.journal.Size());
    return 0;
}
