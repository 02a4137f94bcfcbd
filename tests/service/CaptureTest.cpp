/*
 * Checks when the service registers and releases the hot keys of its configured buttons, and that
 * the shell and the phone lose the buttons it takes. Each test writes a configuration, starts the
 * service on the simulated device and lets device time run, then judges by the lines in the
 * device's journal. A journal size saved before a step limits the later searches to what that step
 * caused.
 */
#include "ServiceFixture.h"
#include "config/ControlMessages.h"

namespace {

struct CaptureTest : ServiceFixture {
    std::string ProfileName() const override { return "ppc-phone-wm5"; }
    // Collects the journal lines that contain text, in order, starting at line index from; each
    // search resumes one line after the last hit.
    std::vector<std::string> Lines(const std::string& text, size_t from = 0) const {
        std::vector<std::string> lines;
        for (size_t line = Find(text, from); line != std::string::npos; line = Find(text, line + 1))
            lines.push_back(device.journal.Line(line));
        return lines;
    }
    // Starts the program again while the service is already running, which is expected to make it
    // read its configuration anew.
    void Reload() {
        StartService();
        device.RunFor(500);
    }
};

TEST_F(CaptureTest, HotKeyIdsFollowTheButtonsAndAReloadReleasesTheOldOnes) {
    WriteConfig("Key 40C1 A0007\r\nKey 40C2 A0007\r\nKey 0075 A0001\r\n");
    StartService();
    device.RunFor(1000);
    auto registered = Lines("Morvik.exe hotkey-register");
    ASSERT_EQ(registered.size(), 3u);
    // Ids count up from 256 in the order of the Key lines. The 0x40 in 40C1 shows up as MOD_WIN
    // (0x0008) beside MOD_KEYUP (0x1000), giving 0x1008; 0075 has no such prefix and gets 0x1000
    // alone.
    EXPECT_NE(registered[0].find("id=256 mods=0x1008 vk=0xC1"), std::string::npos) << registered[0];
    EXPECT_NE(registered[1].find("id=257 mods=0x1008 vk=0xC2"), std::string::npos) << registered[1];
    EXPECT_NE(registered[2].find("id=258 mods=0x1000 vk=0x75"), std::string::npos) << registered[2];
    size_t from = device.journal.Size();
    WriteConfig("Key 40C1 A0007\r\nKey 0075 A0001\r\n");
    Reload();
    // All three were released before the file was read; two come back.
    auto released = Lines("by=unregister", from);
    EXPECT_EQ(released.size(), 3u);
    auto again = Lines("Morvik.exe hotkey-register", from);
    ASSERT_EQ(again.size(), 2u);
    // With 40C2 gone, key 0075 is second in the file, so its id moves from 258 to 257.
    EXPECT_NE(again[1].find("id=257 mods=0x1000 vk=0x75"), std::string::npos) << again[1];
    EXPECT_EQ(Lines("id=258", device.journal.Size()).size(), 0u);
}

TEST_F(CaptureTest, AButtonOfTheShellOrThePhoneIsTakenOverAndGivenBackToNobody) {
    WriteConfig("Key 40C1 A0007\r\nKey 0073 A0007\r\n");
    StartService();
    device.RunFor(30000);  // End is bound: the phone wait ends after 15 s with the phone found
    EXPECT_TRUE(Logged("Morvik.exe hotkey-release window=HHTaskBar"));
    EXPECT_TRUE(Logged("Morvik.exe hotkey-release window=MSCProg"));
    // Marked after the takeover, so the checks below see only the clicks and what follows them.
    size_t from = device.journal.Size();
    device.Click(VK_APP1);
    device.Click(VK_TEND);
    device.RunFor(1000);
    EXPECT_FALSE(Logged("shell-button", from)) << "the shell no longer gets application button 1";
    EXPECT_FALSE(Logged("cprog.exe phone-key", from)) << "the phone no longer gets End";
    // The service's periodic re-capture takes its own buttons again; nobody
    // else registers them meanwhile.
    EXPECT_TRUE(Lines("hotkey-register window=HHTaskBar", from).empty());
    EXPECT_TRUE(Lines("hotkey-register window=MSCProg", from).empty());
}

TEST_F(CaptureTest, NoReRegistrationWhileAButtonIsHeldAndNoneWhileSuspended) {
    struct Case {
        const char* what;
        const char* config;
    } cases[] = {
        {"the hold runs at the release", "Options 0007\r\nKey 40C1 A0007\r\n"},
        {"the hold ran early", "Options 0006\r\nKey 40C1 a0000 a0000 a0000 A0007\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteConfig(c.config);
        StartService();
        device.RunFor(1000);
        device.Press(VK_APP1);
        // Marked with the button already down, so that a registration during the hold would be
        // found.
        size_t from = device.journal.Size();
        device.RunFor(25000);
        EXPECT_TRUE(Lines("Morvik.exe hotkey-register", from).empty()) << "held for 25 s";
        device.Release(VK_APP1);
        device.RunFor(200);
        EXPECT_EQ(Lines("Morvik.exe hotkey-register", from).size(), 1u) << "taken again on the next tick";
        // The service must end here so that the next case starts it afresh with its own
        // configuration.
        PostToService(WM_BTN_QUIT, 0);
        device.RunFor(500);
    }
    // No new configuration is written, so this run uses the second case's.
    StartService();
    device.RunFor(1000);
    size_t from = device.journal.Size();
    PostToService(WM_BTN_SUSPEND_KEYS, 0);
    from = device.journal.Size();
    device.RunFor(30000);
    EXPECT_TRUE(Lines("Morvik.exe hotkey-register", from).empty());
    device.Click(VK_APP1);
    device.RunFor(1000);
    // The statistics are still saved.
    std::vector<std::string> acted = Lines("Morvik.exe", from);
    // Lines about the uptime file are dropped first; whatever else the service did, the click
    // included, would remain and fail the check.
    std::erase_if(acted, [](const std::string& line) { return line.find("\\Morvik.uptime") != std::string::npos; });
    EXPECT_TRUE(acted.empty()) << "nothing acts while suspended: " << device.journal.Text(from);
    // A reload also ends the suspension: the one configured button is registered again within 200
    // ms.
    PostToService(WM_BTN_RELOAD, 0);
    device.RunFor(200);
    EXPECT_EQ(Lines("Morvik.exe hotkey-register", from).size(), 1u);
}

}  // namespace
