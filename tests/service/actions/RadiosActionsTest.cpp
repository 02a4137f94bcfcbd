// The wireless LAN, phone radio and data connection actions, run by the
// service on the device, and the wireless probe behind the default menu.
#include "service/actions/ActionsFixture.h"

#include <algorithm>

#include "service/ServiceState.h"
#include "service/actions/BuiltInActions.h"
#include "service/actions/Radios.h"

namespace {

const std::string kNdis = "{98C5250D-C29A-4985-AE5F-AFE5367E5006}\\";

struct RadiosActionsTest : ActionsFixture {
    // Lays HKEY_LOCAL_MACHINE\Comm\<name> with "Wireless" = 1.
    void AddWirelessKey(const std::wstring& name) {
        device.Call([&] {
            HKEY key = nullptr;
            std::wstring path = L"\\Comm\\" + name;
            ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr), 0);
            DWORD one = 1;
            RegSetValueExW(key, L"Wireless", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
            RegCloseKey(key);
        }, L"regedit.exe");
    }
    // The adapter names that the service's power-set lines address, in order.
    std::vector<std::string> PowerSets(size_t from) const {
        std::vector<std::string> names;
        for (const std::string& line : Lines("Morvik.exe power-set device=", from)) {
            size_t start = line.find(kNdis) + kNdis.size();
            names.push_back(line.substr(start, line.find('"', start) - start) + line.substr(line.find(" state="), 9));
        }
        return names;
    }
};

TEST_F(RadiosActionsTest, TheToggleSwitchesTheAdapterThatAnswersOrElseAddressesEveryName) {
    struct Case {
        const char* what;
        bool keepDefaultAdapter;  // TIACXWLN1, off, known to the power manager
        std::vector<std::string> first, second;  // what two toggles address
        const char* firstNotice;
    } cases[] = {
        {"an adapter that answers", true, {"TIACXWLN1 state=D0"}, {"TIACXWLN1 state=D4"}, "WLAN on"},
        // Nothing answers: the walk's adapter and the built-in names, last to first,
        // and with no state to read every toggle switches on.
        {"a listed adapter that does not answer",
         false,
         {"XYZWLAN1 state=D0", "SWLD245L1 state=D0", "TNETWLN1 state=D0", "TIACXWLN1 state=D0"},
         {"XYZWLAN1 state=D0", "SWLD245L1 state=D0", "TNETWLN1 state=D0", "TIACXWLN1 state=D0"},
         "WLAN on"},
    };
    // The cases run in this order on one device: the second takes the adapter away.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.keepDefaultAdapter) {
            device.SetAdapterPower(L"TIACXWLN1", -1);
            AddWirelessKey(L"XYZWLAN1");
        }
        StartWith("0002");
        bool present = false;
        InService([&] { present = WlanProbe(); });
        EXPECT_TRUE(present) << "the action is offered either way";
        size_t from = device.journal.Size();
        Run(BA_WLAN_TOGGLE);
        EXPECT_EQ(PowerSets(from), c.first) << device.journal.Text(from);
        EXPECT_TRUE(Logged(std::string("html=\"") + c.firstNotice + "\"", from));
        // Each switch is announced to the power manager first.
        EXPECT_TRUE(InOrder({"Morvik.exe power-notify device=", "Morvik.exe power-set device="}, from));
        from = device.journal.Size();
        Run(BA_WLAN_TOGGLE);
        EXPECT_EQ(PowerSets(from), c.second) << device.journal.Text(from);
        QuitAndExpectNoLeaks();
    }
}

TEST_F(RadiosActionsTest, AProbeWithinFiveSecondsOfTheLastWalkReusesIt) {
    std::vector<bool> answers;
    device.Call([&] {
        answers.push_back(WlanProbe());  // right after boot: the first call walks all the same
        // The adapter goes away: its key and its answer.
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"\\Comm\\TIACXWLN1");
        device.SetAdapterPower(L"TIACXWLN1", -1);
        for (DWORD gap : {4000u, 999u, 1u, 4000u}) {
            Sleep(gap);
            answers.push_back(WlanProbe());
        }
    });
    // The calls between do not restart the five seconds: 5000 ms after the
    // first walk the adapter is found gone.
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true, false, false}));
}

TEST_F(RadiosActionsTest, ThePhoneToggleSwitchesEachPhoneRadioToTheOtherState) {
    device.SetRadioDeviceState(L"Phone Data", 0);
    StartWith("0000");
    size_t from = device.journal.Size();
    Run(BA_PHONE_RADIO_TOGGLE, 500);
    EXPECT_EQ(device.RadioDeviceState(L"Phone"), 0);
    EXPECT_EQ(device.RadioDeviceState(L"Phone Data"), 1);
    EXPECT_TRUE(InOrder({"Morvik.exe radio-set name=\"Phone\" type=2 state=0 was=1 save=1",
                         "Morvik.exe radio-set name=\"Phone Data\" type=2 state=1 was=0 save=1"},
                        from))
        << device.journal.Text(from);
    EXPECT_EQ(device.HeldRadioLists(), 0) << "the list is given back";
    QuitAndExpectNoLeaks();
}

TEST_F(RadiosActionsTest, WithoutTheRadioLibraryOrAnyOfItsCallsThePhoneToggleDoesNothing) {
    struct Case {
        const char* call;
        const char* subject;
    } cases[] = {
        {"LoadLibraryW", "ossvcs.dll"},
        {"GetProcAddressW", "ossvcs.dll!#276"},
        {"GetProcAddressW", "ossvcs.dll!#273"},
        {"GetProcAddressW", "ossvcs.dll!#280"},
        {"ossvcs.dll#276", "*"},  // the device list is not available
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.subject);
        device.faults.Clear();
        device.faults.Add(c.call, c.subject);
        StartWith("0000");
        size_t from = device.journal.Size();
        Run(BA_PHONE_RADIO_TOGGLE, 500);
        EXPECT_FALSE(Logged("radio-set", from)) << device.journal.Text(from);
        EXPECT_EQ(device.RadioDeviceState(L"Phone"), 1);
        QuitAndExpectNoLeaks();  // the library is released on every path
    }
}

TEST_F(RadiosActionsTest, TheDataToggleHangsUpWhatIsOpenOrElseConnects) {
    StartWith("0000");
    device.OpenConnection(L"GPRS Internet");
    size_t from = device.journal.Size();
    Run(BA_DATA_TOGGLE, 500);
    EXPECT_TRUE(Logged("Morvik.exe ras-hang-up entry=\"GPRS Internet\"", from));
    EXPECT_FALSE(Logged("connmgr-request", from)) << device.journal.Text(from);
    EXPECT_TRUE(device.Connections().empty());

    from = device.journal.Size();
    Run(BA_DATA_TOGGLE, 500);
    EXPECT_TRUE(InOrder({"Morvik.exe connmgr-request network={C2E9A4B1-7F31-4D0E-9A55-3B1D2E8F6A01} "
                         "priority=0x00008000 handle=",
                         "device ras-connect entry=\"GPRS Internet\""},
                        from))
        << device.journal.Text(from);
    EXPECT_FALSE(Logged("ras-hang-up", from));
    // The request stays in force after the action.
    EXPECT_EQ(device.ConnectionRequests(), 1);
    EXPECT_EQ(device.Connections().size(), 1u);
    QuitAndExpectNoLeaks();
}

TEST_F(RadiosActionsTest, MoreConnectionsThanTheBufferHoldsAreNotHungUp) {
    struct Case {
        int open;
        bool hungUp;
    } cases[] = {{16, true}, {17, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        StartWith("0000");
        for (int i = 0; i < c.open; ++i) device.OpenConnection(L"Entry " + std::to_wstring(i));
        size_t from = device.journal.Size();
        Run(BA_DATA_TOGGLE, 500);
        EXPECT_EQ(Lines("Morvik.exe ras-hang-up", from).size(), c.hungUp ? 16u : 0u);
        // Nothing hung up: the toggle asks for the data connection instead.
        EXPECT_EQ(Logged("Morvik.exe connmgr-request", from), !c.hungUp) << device.journal.Text(from);
        EXPECT_EQ(device.Connections().size(), c.hungUp ? 0u : 18u);
        QuitAndExpectNoLeaks();
    }
}

TEST_F(RadiosActionsTest, DisconnectShowsItsNoticeAndHangsUpEveryConnection) {
    StartWith("0002");
    device.OpenConnection(L"GPRS Internet");
    device.OpenConnection(L"Office");
    size_t from = device.journal.Size();
    Run(BA_DISCONNECT_DATA);
    EXPECT_TRUE(InOrder({"notification-add id=14", "Morvik.exe ras-hang-up entry=\"GPRS Internet\"",
                         "Morvik.exe ras-hang-up entry=\"Office\"", "notification-remove"},
                        from))
        << device.journal.Text(from);
    EXPECT_FALSE(Logged("connmgr-request", from));
    QuitAndExpectNoLeaks();
}

struct DefaultMenuTest : ActionsFixture, ::testing::WithParamInterface<std::pair<const char*, bool>> {
    std::string ProfileName() const override { return GetParam().first; }
};

TEST_P(DefaultMenuTest, TheDefaultMenuOffersTheWirelessToggleOnlyWithAnAdapter) {
    StartWith("0000");  // no MenuActions line: the default menu stays
    std::vector<WORD> menu;
    InService([&] {
        for (int i = 0; i < MAX_MENU_ACTIONS; ++i)
            if (Service()->config.MenuActions[i].code != 0) menu.push_back(Service()->config.MenuActions[i].code);
    });
    bool offered = std::find(menu.begin(), menu.end(), WORD(BA_WLAN_TOGGLE)) != menu.end();
    EXPECT_EQ(offered, GetParam().second);
    if (offered) {
        // After the Bluetooth entry, if any, and before the data actions.
        auto wlan = std::find(menu.begin(), menu.end(), WORD(BA_WLAN_TOGGLE));
        ASSERT_NE(wlan + 1, menu.end());
        EXPECT_EQ(*(wlan + 1), BA_CONNECT_DATA);
    }
    QuitAndExpectNoLeaks();
}

// The service starts within a second of boot, so these also hold the first probe to its walk.
INSTANTIATE_TEST_SUITE_P(Profiles, DefaultMenuTest,
                         ::testing::Values(std::make_pair("ppc-phone-wm5", true), std::make_pair("ppc-vga", true),
                                           std::make_pair("ppc-wm2003", false),
                                           std::make_pair("smartphone-wm5", false)),
                         [](const auto& info) {
                             std::string name = info.param.first;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
