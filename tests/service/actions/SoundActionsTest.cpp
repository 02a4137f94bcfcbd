// The sound profile toggle (action 12), the speakerphone toggle (action 35) and
// the key clicks that the service switches off as it starts.
#include "service/actions/ActionsFixture.h"

#include "service/actions/BuiltInActions.h"
#include "service/actions/Sound.h"

namespace {

// Sets the device's sound state, wave driver or registry up front, lets the service act, and
// compares the resulting state and the journal with what is expected. The fixture's profile
// decides which route an action can take: sound settings calls and an injected key on the newer
// devices, the wave driver on the older ones. Injected faults take away single libraries, calls or
// devices to show that an action then stops without side effects. Faults stay in force until
// cleared, so tests that loop over them clear them in every round.
const char kNotice[] =
    "priority=0x000001B1 duration=3 flags=0x00000020 clsid={85EE47B2-57D7-EEFE-8E7A-36480443D062} title=\"Morvik\"";
// The registry value in the journal's own notation; the key click test appends the type and data
// to it.
const char kVolumeKey[] = "key=\"HKEY_CURRENT_USER\\ControlPanel\\Volume\" value=\"Key\"";

struct SoundActionsTest : ActionsFixture {};

// A phone before Windows Mobile 5: no sound settings calls, a wave driver with a speakerphone.
struct OlderPhoneSoundTest : ActionsFixture {
    std::string ProfileName() const override { return "smartphone-2003"; }
};

TEST_F(SoundActionsTest, ActionTwelveSwitchesEveryTypeButSoundOnToSoundOn) {
    struct Case {
        DWORD before;
        DWORD after;
        const char* notice;
    } cases[] = {
        {SND_SOUNDTYPE_ON, SND_SOUNDTYPE_VIBRATE, "Vibrate"},
        {SND_SOUNDTYPE_FILE, SND_SOUNDTYPE_ON, "Sound on"},
        {SND_SOUNDTYPE_VIBRATE, SND_SOUNDTYPE_ON, "Sound on"},
        {SND_SOUNDTYPE_NONE, SND_SOUNDTYPE_ON, "Sound on"},
    };
    // One service runs through all four cases, so each case sets the sound type itself and does
    // not depend on what the previous toggle left.
    StartWith("0002");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        device.SetSoundType(c.before);
        // Starts as the opposite of the expected answer, so the check fails if the call below
        // never assigns it.
        bool on = !(c.before == SND_SOUNDTYPE_ON);
        InService([&] { on = SoundProfileIsOn(); });
        // Only SND_SOUNDTYPE_ON counts as on; a sound file, vibration and no sound all count as
        // off, which is why the toggle takes each of them to on.
        EXPECT_EQ(on, c.before == SND_SOUNDTYPE_ON);
        size_t from = device.journal.Size();
        Run(BA_SOUND_TOGGLE);
        EXPECT_EQ(device.SoundType(), c.after);
        // The notice has to be up before the sound changes and to go only afterwards. For a device
        // on vibrate that means adding "Sound on", then sound-set with type=on, then the removal.
        // The space after the type makes the whole word match.
        EXPECT_TRUE(InOrder({std::string("Morvik.exe notification-add id=11 ") + kNotice + " html=\"" + c.notice + "\"",
                             "Morvik.exe sound-set event=0 type=" +
                                 std::string(c.after == SND_SOUNDTYPE_ON ? "on" : "vibrate") + " ",
                             "Morvik.exe notification-remove"},
                            from))
            << device.journal.Text(from);
    }
    QuitAndExpectNoLeaks();
}

TEST_F(SoundActionsTest, ActionTwelveKeepsTheSoundFileAndShowsNoNoticeWithoutTheOption) {
    StartWith("0000");
    device.Call([] {
        SNDFILEINFO info = {};
        info.sstType = SND_SOUNDTYPE_FILE;
        const wchar_t path[] = L"\\Windows\\Ring.wav";
        // The element count includes the terminating zero, so the path arrives as a complete
        // string: 17 characters and the terminator.
        for (size_t i = 0; i < sizeof path / sizeof path[0]; ++i) info.szPathName[i] = path[i];
        info.szDisplayName[0] = L'R';
        ASSERT_EQ(SndSetSound(SND_EVENT_ALL, &info, TRUE), S_OK);
    }, L"settings.exe");
    size_t from = device.journal.Size();
    sim::Ms posted = device.Now();
    Run(BA_SOUND_TOGGLE);
    size_t set = Find("Morvik.exe sound-set", from);
    ASSERT_NE(set, std::string::npos) << device.journal.Text(from);
    // Only the type differs from what settings.exe stored. The path and display name survive
    // because the action starts from the record it reads, not from an empty one.
    EXPECT_NE(device.journal.Line(set).find("type=on path=\"\\Windows\\Ring.wav\" name=\"R\" feedback=yes"),
              std::string::npos)
        << device.journal.Line(set);
    // With no notice to wait for, the sound changes at the same simulated moment as the request.
    EXPECT_EQ(TimeOf(set), posted);
    EXPECT_FALSE(Logged("notification-", from)) << device.journal.Text(from);
    QuitAndExpectNoLeaks();
}

TEST_F(SoundActionsTest, ActionTwelveDoesNothingWhereTheShellCannotSwitchTheSound) {
    struct Case {
        const char* call;
        const char* subject;
    } cases[] = {
        {"LoadLibraryW", "aygshell.dll"},
        {"GetProcAddressW", "aygshell.dll!SndSetSound"},
        {"GetProcAddressW", "aygshell.dll!SndGetSound"},
        // A record that cannot be read is not written back.
        {"SndGetSound", "0"},
    };
    StartWith("0002");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subject);
        // The service is already running when the fault is added, so the case works only because
        // the action looks up the library and its calls when it runs, not at service start.
        device.faults.Add(c.call, c.subject);
        size_t from = device.journal.Size();
        Run(BA_SOUND_TOGGLE);
        EXPECT_FALSE(Logged("sound-set", from)) << device.journal.Text(from);
        // The notify option is on, yet nothing is shown: the action must find out that it cannot
        // switch before it announces a switch.
        EXPECT_FALSE(Logged("notification-", from)) << device.journal.Text(from);
        device.faults.Clear();
    }
    // Checked once after all the cases, since none of them may have changed the type.
    EXPECT_EQ(device.SoundType(), static_cast<DWORD>(SND_SOUNDTYPE_ON));
    QuitAndExpectNoLeaks();
}

TEST_F(OlderPhoneSoundTest, ActionTwelveDoesNothingBeforeVersionFive) {
    // The notify option is on, so a missing notice shows that the action gave up before announcing
    // anything.
    StartWith("0002");
    size_t from = device.journal.Size();
    Run(BA_SOUND_TOGGLE);
    EXPECT_FALSE(Logged("sound-set", from)) << device.journal.Text(from);
    EXPECT_FALSE(Logged("notification-", from)) << device.journal.Text(from);
    QuitAndExpectNoLeaks();
}

struct SpeakerphoneCase {
    const char* profile;
    // Texts that must appear in the journal in this order.
    std::vector<std::string> journal;
    // True where the wave driver is expected to be used, false where a key press is.
    bool byWaveDriver;
    bool switchedOn;
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as the
// struct; failure messages then name the profile instead of dumping bytes.
void PrintTo(const SpeakerphoneCase& c, std::ostream* out) { *out << c.profile; }

struct SpeakerphoneTest : ActionsFixture, ::testing::WithParamInterface<SpeakerphoneCase> {
    std::string ProfileName() const override { return GetParam().profile; }
};

TEST_P(SpeakerphoneTest, ActionThirtyFiveUsesTheKeyFromVersionFiveAndTheWaveDriverBefore) {
    const SpeakerphoneCase& c = GetParam();
    StartWith("0000");
    size_t from = device.journal.Size();
    Run(BA_SPEAKERPHONE_TOGGLE, 500);
    EXPECT_TRUE(InOrder(c.journal, from)) << device.journal.Text(from);
    EXPECT_EQ(device.WaveOpens(), c.byWaveDriver ? 1 : 0);
    // Rules out the other route as well: no injected key where the driver is used, and no driver
    // message where the key is.
    EXPECT_FALSE(Logged(c.byWaveDriver ? "key-inject" : "wave-message", from)) << device.journal.Text(from);
    // On the newer profiles cprog.exe switches the speakerphone in answer to the key; on
    // smartphone-2003 the service does so through the driver. On ppc-wm2003 the message is sent
    // but returns 8, and the speakerphone stays off.
    EXPECT_EQ(device.Speakerphone(), c.switchedOn);
    QuitAndExpectNoLeaks();
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, SpeakerphoneTest,
    ::testing::Values(
        SpeakerphoneCase{"ppc-phone-wm5",
                         {"Morvik.exe key-inject vk=0x7F down", "Morvik.exe key-inject vk=0x7F up",
                          "cprog.exe speakerphone state=on"},
                         false,
                         true},
        SpeakerphoneCase{"smartphone-wm5", {"Morvik.exe key-inject vk=0x7F down", "cprog.exe speakerphone state=on"},
                         false, true},
        SpeakerphoneCase{"smartphone-2003",
                         {"Morvik.exe wave-message msg=102 result=0", "Morvik.exe speakerphone state=on"}, true, true},
        // No phone, so the driver has no speakerphone to switch.
        SpeakerphoneCase{"ppc-wm2003", {"Morvik.exe wave-message msg=102 result=8"}, true, false}),
    [](const ::testing::TestParamInfo<SpeakerphoneCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so
        // "ppc-phone-wm5" becomes "ppc_phone_wm5".
        std::string name = info.param.profile;
        for (char& ch : name)
            if (ch == '-') ch = '_';
        return name;
    });

TEST_F(OlderPhoneSoundTest, ActionThirtyFiveWithoutTheWaveDeviceDoesNothing) {
    StartWith("0000");
    // Without the device there is no handle to send a message to, so the action has to end before
    // the wave message.
    device.faults.Add("CreateFileW", "WAV1:");
    size_t from = device.journal.Size();
    Run(BA_SPEAKERPHONE_TOGGLE, 500);
    EXPECT_FALSE(Logged("wave-message", from)) << device.journal.Text(from);
    EXPECT_FALSE(device.Speakerphone());
    device.faults.Clear();
    QuitAndExpectNoLeaks();
}

TEST_F(SoundActionsTest, TheServiceSwitchesKeyClicksOffAsItStarts) {
    enum Before { ON, OFF, NO_VALUE, NO_KEY };
    struct Case {
        const char* what;
        Before before;
        bool refreshAvailable;
        bool written;
        bool refreshed;
    } cases[] = {
        {"on", ON, true, true, true},
        {"already off", OFF, true, false, false},
        {"no value", NO_VALUE, true, false, false},
        {"no refresh call", ON, false, true, false},
        {"no key", NO_KEY, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the value back each round, as the device outlives the cases. The cases without a
        // value or key also begin with 0 here and then delete it.
        device.SetKeyClicks(c.before == ON ? 1 : 0);
        if (c.before == NO_VALUE)
            device.Call([] {
                HKEY volume = nullptr;
                // A failed ASSERT inside the lambda leaves only the lambda, not the test.
                ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"ControlPanel\\Volume", 0, 0, &volume), ERROR_SUCCESS);
                ASSERT_EQ(RegDeleteValueW(volume, L"Key"), ERROR_SUCCESS);
                RegCloseKey(volume);
            });
        if (c.before == NO_KEY)
            device.Call([] { ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, L"ControlPanel\\Volume"), ERROR_SUCCESS); });
        // Takes away only the refresh: the value must still be written, with no audio-update after
        // it.
        if (!c.refreshAvailable) device.faults.Add("GetProcAddressW", "coredll.dll!AudioUpdateFromRegistry");
        // Taken before the start, because the writing under test happens while the service starts.
        size_t from = device.journal.Size();
        StartWith("0000");
        size_t written = Find(std::string("Morvik.exe reg-set ") + kVolumeKey + " type=REG_DWORD data=0x00000000", from);
        size_t refreshed = Find("Morvik.exe audio-update key=0", from);
        EXPECT_EQ(written != std::string::npos, c.written) << device.journal.Text(from);
        EXPECT_EQ(refreshed != std::string::npos, c.refreshed) << device.journal.Text(from);
        if (c.refreshed) EXPECT_GE(TimeOf(refreshed), TimeOf(written) + 100) << "the audio system is asked after a pause";
        EXPECT_FALSE(Logged("Morvik.exe reg-create", from)) << "nothing is made where there was nothing";
        // Begins at 1 so that a 0 below must have come from the device.
        DWORD key = 1;
        bool present = c.before == ON || c.before == OFF;
        EXPECT_EQ(device.KeyClicks(&key), present);
        if (present) EXPECT_EQ(key, 0u);
        device.faults.Clear();
        QuitAndExpectNoLeaks();
    }
}

}  // namespace
