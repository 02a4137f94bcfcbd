// The switch that the scheduler is built on, on its own: what each side keeps
// across switches, how a thread being ended unwinds, and what a fiber dropped
// before its end leaves undone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kernel/Fiber.h"

namespace {

constexpr size_t kStackBytes = 256 * 1024;

// Records its own destruction, the way a simulated thread's frames release what
// they hold while its stack unwinds.
struct Held {
    std::vector<std::string>* trace;
    const char* name;
    ~Held() { trace->push_back(std::string("released ") + name); }
};

struct Stop {};

TEST(Fiber, EachSideContinuesWhereItLeftWithItsOwnState) {
    sim::Fiber host;
    std::vector<std::string> trace;
    sim::Fiber* self = nullptr;
    sim::Fiber worker(
        [&] {
            std::string mine = "worker";
            for (int round = 0; round < 3; ++round) {
                trace.push_back(mine + " " + std::to_string(round));
                sim::Fiber::Switch(*self, host);
            }
        },
        kStackBytes);
    self = &worker;

    std::string mine = "host";
    for (int round = 0; round < 3; ++round) {
        sim::Fiber::Switch(host, worker);
        EXPECT_FALSE(worker.Finished());
        trace.push_back(mine + " " + std::to_string(round));
    }
    sim::Fiber::Switch(host, worker);
    EXPECT_TRUE(worker.Finished());
    EXPECT_EQ(trace, (std::vector<std::string>{"worker 0", "host 0", "worker 1", "host 1", "worker 2", "host 2"}));
}

TEST(Fiber, AnExceptionThrownAfterAResumeUnwindsTheFibersFramesToItsCatch) {
    sim::Fiber host;
    std::vector<std::string> trace;
    bool ending = false;
    sim::Fiber* self = nullptr;
    // As a blocking call ends a thread: it gives up the CPU, and on its return
    // throws through the frames between it and the thread's entry.
    auto block = [&] {
        Held inner{&trace, "inner"};
        sim::Fiber::Switch(*self, host);
        if (ending) throw Stop{};
    };
    sim::Fiber worker(
        [&] {
            try {
                Held outer{&trace, "outer"};
                block();
                trace.push_back("not reached");
            } catch (const Stop&) {
                trace.push_back("caught");
            }
        },
        kStackBytes);
    self = &worker;

    sim::Fiber::Switch(host, worker);
    EXPECT_TRUE(trace.empty());
    ending = true;
    sim::Fiber::Switch(host, worker);
    EXPECT_TRUE(worker.Finished());
    EXPECT_EQ(trace, (std::vector<std::string>{"released inner", "released outer", "caught"}));
}

TEST(Fiber, AFiberDroppedBeforeItsEndRunsNothingMore) {
    sim::Fiber host;
    std::vector<std::string> trace;
    sim::Fiber* self = nullptr;
    auto worker = std::make_unique<sim::Fiber>(
        [&] {
            Held local{&trace, "local"};
            sim::Fiber::Switch(*self, host);
            trace.push_back("resumed");
        },
        kStackBytes);
    self = worker.get();
    sim::Fiber::Switch(host, *worker);
    worker.reset();
    EXPECT_TRUE(trace.empty());

    // The host's context is still good for a fiber made afterwards.
    sim::Fiber next([&] { trace.push_back("next"); }, kStackBytes);
    sim::Fiber::Switch(host, next);
    EXPECT_TRUE(next.Finished());
    EXPECT_EQ(trace, std::vector<std::string>{"next"});
}

}  // namespace
