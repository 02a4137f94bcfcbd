// Emitted keystrokes: the modifiers around the key, and the service's own hot
// keys that would catch the keystroke let go for its duration.
#include "ExecutorFixture.h"

namespace {

// Configures buttons that emit keystrokes, clicks one on the device and compares the service's
// journal lines, reduced to short texts, with the exact expected sequence. Effects does the
// reduction and keeps the order, so a comparison covers injected keys, hot keys released and
// registered again, and the broadcasts in one go. An extra or misplaced step fails the test just
// as a missing one does.
struct KeystrokeTest : ExecutorFixture {
    // What the service did to keys and hot keys since `from`, shortly:
    // "release 257", "register 257", "broadcast", "0x11 down".
    std::vector<std::string> Effects(size_t from) const {
        std::vector<std::string> effects;
        for (size_t i = from; i < device.journal.Size(); ++i) {
            const std::string& line = device.journal.Line(i);
            // Drops what other processes logged, such as the device's own handling of the click.
            if (line.find(" Morvik.exe ") == std::string::npos) continue;
            // Returns the text between the key and the next space, so " id=257 " gives "257", or
            // "?" if the key is absent. At the end of a line no space is found and substr simply
            // takes the rest.
            auto field = [&](const char* key) {
                size_t at = line.find(key);
                if (at == std::string::npos) return std::string("?");
                at += std::strlen(key);
                return line.substr(at, line.find(' ', at) - at);
            };
            if (line.find(" key-inject ") != std::string::npos)
                effects.push_back(field("vk=") + (line.find(" up") != std::string::npos ? " up" : " down"));
            else if (line.find(" hotkey-release ") != std::string::npos)
                effects.push_back("release " + field(" id="));
            else if (line.find(" hotkey-register ") != std::string::npos)
                effects.push_back("register " + field(" id="));
            else if (line.find(" post to=broadcast ") != std::string::npos && line.find("wParam=0xE4") != std::string::npos)
                effects.push_back("broadcast");
        }
        return effects;
    }
};

TEST_F(KeystrokeTest, CtrlCLetsGoOfExactlyTheButtonsOfCAndTheWindowsKeyAroundIt) {
    // 256 (the right soft key, which comes without the Windows key) emits
    // Ctrl+C; 257 is the C key itself, 258 the Windows key, 259 neither.
    StartWith("Key 0071 K2043\r\nKey 0043\r\nKey 005B\r\nKey 40C2 K2041\r\n");
    // Taken after the start, so the first registrations of the hot keys do not count as effects.
    size_t from = device.journal.Size();
    device.Click(VK_TSOFT2);
    device.RunFor(500);
    // Both hot keys are let go before the first key goes down and registered again after the last
    // comes up, with one broadcast for each round, not one per key. 259 never appears because the
    // keystroke contains neither its button nor a reason to release it.
    std::vector<std::string> expected = {"release 257", "release 258", "broadcast",    "0x11 down",
                                         "0x43 down",   "0x43 up",     "0x11 up",      "register 257",
                                         "register 258", "broadcast"};
    EXPECT_EQ(Effects(from), expected) << device.journal.Text(from);
}

TEST_F(KeystrokeTest, NothingToLetGoMeansNoBroadcast) {
    // The only button configured is not the A that it emits, so no hot key stands in the way.
    StartWith("Key 40C1 K0041\r\n");
    size_t from = device.journal.Size();
    device.Click(VK_APP1);
    device.RunFor(500);
    std::vector<std::string> expected = {"0x41 down", "0x41 up"};
    EXPECT_EQ(Effects(from), expected) << device.journal.Text(from);
}

TEST_F(KeystrokeTest, ModifiersGoDownCtrlAltShiftWinAndComeUpInReverse) {
    struct Case {
        BYTE button;
        const char* what;
        std::vector<std::string> injected;
    } cases[] = {
        {VK_APP1, "all four modifiers with A",
         {"0x11 down", "0x12 down", "0x10 down", "0x5B down", "0x41 down", "0x41 up", "0x5B up", "0x10 up", "0x12 up",
          "0x11 up"}},
        {VK_APP2, "the Windows key alone", {"0x5B down", "0x5B up"}},
        {VK_APP3, "the extra hot-key bit is no modifier", {"0x41 down", "0x41 up"}},
        {VK_APP4, "code 0 emits nothing", {}},
    };
    // The low byte is the key and the top digit holds the modifiers: F041 is all four with 0x41,
    // and 4000 is the Windows key with no key in between. In 0141 the extra bit is ignored,
    // leaving plain 0x41.
    StartWith("Key 40C1 KF041\r\nKey 40C2 K4000\r\nKey 40C3 K0141\r\nKey 40C4 K0000\r\n");
    for (const Case& c : cases) {
        size_t from = device.journal.Size();
        device.Click(c.button);
        device.RunFor(500);
        // An exact match also shows that none of these keystrokes released a hot key or sent a
        // broadcast.
        EXPECT_EQ(Effects(from), c.injected) << c.what << "\n" << device.journal.Text(from);
    }
}

}  // namespace
