// A week of daily use of the service, checked use by use (soak/DailyUse.h):
// at the end the service still answers a click, quits leaving nothing behind,
// and never met a call the device does not model. MORVIK_SOAK_SEED plays
// other days than the usual ones.
#include "service/ServiceFixture.h"

#include <cstdlib>
#include <string>

#include "soak/DailyUse.h"

namespace {

constexpr int kDays = 7;

struct SoakTest : ServiceFixture {
    std::string ProfileName() const override { return "ppc-phone-wm5"; }
};

uint32_t Seed() {
    const char* chosen = std::getenv("MORVIK_SOAK_SEED");
    return chosen != nullptr && *chosen ? static_cast<uint32_t>(std::strtoul(chosen, nullptr, 10)) : 20240601u;
}

TEST_F(SoakTest, AWeekOfDailyUse) {
    uint32_t seed = Seed();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (MORVIK_SOAK_SEED=" + std::to_string(seed) + " plays it again)");
    soak::DailyUse use(device, seed);
    ASSERT_TRUE(use.Start()) << use.Failure();
    while (use.Day() < kDays) ASSERT_TRUE(use.PlayDay()) << use.Failure();
    ASSERT_TRUE(use.Finish()) << use.Failure();
    EXPECT_TRUE(device.Leaks().empty());
    EXPECT_EQ(device.Unmodelled(), 0);
    // The journal held only the lines of the use in hand, not the week's.
    EXPECT_LT(device.journal.Size() - device.journal.First(), 1000u) << device.journal.Size() << " lines written";
}

}  // namespace
