// The device's sound: the shell's sound settings, the audio system's refresh of
// the key clicks, the wave driver's speakerphone message and the speakerphone key.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "TestDeviceFolder.h"
#include "sim/Device.h"

namespace {

// The tests fetch these functions by name at run time, because not every profile exports the Snd
// pair.
typedef HRESULT(WINAPI* SndGetSoundFn)(SND_EVENT, SNDFILEINFO*);
typedef HRESULT(WINAPI* SndSetSoundFn)(SND_EVENT, const SNDFILEINFO*, BOOL);
typedef void(WINAPI* AudioUpdateFn)();

// The step through void (*)() is the usual way to change a function pointer's type without a
// compiler warning about mismatched signatures. A missing export gives a null pointer, so call the
// result only on a profile that has the function.
template <class Function>
Function Lookup(HMODULE library, const wchar_t* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddressW(library, name)));
}

// No device exists until BootProfile has run, and the other helpers use the pointer without a
// check, so each test boots first.
struct SoundTest : ::testing::Test {
    std::unique_ptr<sim::Device> device;

    // A device of its own for each profile, in a folder of its own.
    void BootProfile(const std::string& profile) {
        // Without the reset, the assignment below would build the new device while the old one was
        // still alive.
        device.reset();  // the current device is the newest one alive
        device = std::make_unique<sim::Device>();
        std::string error;
        // A failed ASSERT leaves only this function. The calling test goes on with a device that
        // did not boot.
        ASSERT_TRUE(device->Boot(profile, TestDeviceFolder("sound") + "-" + profile, true, &error)) << error;
    }
    bool Logged(const std::string& text) const { return device->journal.Find(text) != std::string::npos; }

    // The wave driver's message 102 as programs send it; the driver's result, or
    // ~0 when the control itself failed (with its error).
    DWORD SendWaveMessage(UINT message, DWORD inSize = sizeof(MMDRV_MESSAGE_PARAMS), DWORD* error = nullptr) {
        // Keeps this value also when the ASSERT on the handle leaves the lambda early, so a failed
        // open cannot look like the driver's 0.
        DWORD result = ~0u;
        device->Call([&] {
            // Every call opens the wave device once and closes it again, which the WaveOpens count
            // in a later test depends on.
            HANDLE wave = CreateFileW(L"WAV1:", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(wave, INVALID_HANDLE_VALUE);
            MMDRV_MESSAGE_PARAMS params = {};
            params.uMsg = message;
            DWORD out = 0, returned = 0;
            // Two results are kept apart here: whether the control went through, and the driver's
            // own answer in out. A driver that refuses the message with 8 still completes the
            // control.
            if (DeviceIoControl(wave, IOCTL_WAV_MESSAGE, &params, inSize, &out, sizeof out, &returned, nullptr)) {
                EXPECT_EQ(returned, sizeof out);
                result = out;
            } else if (error != nullptr) {
                *error = GetLastError();
            }
            // Closed only after the last error has been read, since CloseHandle may set another.
            CloseHandle(wave);
        });
        return result;
    }
};

TEST_F(SoundTest, EachProfileSaysWhichSoundCallsAndWhichSpeakerphoneItHas) {
    struct Case {
        const char* profile;
        bool shellSounds;  // SndGetSound and SndSetSound from Windows Mobile 5 on
        bool speakerphone;
    } cases[] = {
        {"ppc-phone-wm5", true, true},   {"ppc-vga", true, true},          {"smartphone-wm5", true, true},
        {"smartphone-2003", false, true}, {"ppc-wm2003", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        BootProfile(c.profile);
        bool get = false, set = false, update = false;
        // The exports are looked up without calling them, and the answers are carried out in the
        // flags so that the checks run once per profile, under its trace.
        device->Call([&] {
            HMODULE shell = LoadLibraryW(L"aygshell.dll");
            ASSERT_NE(shell, nullptr);
            get = GetProcAddressW(shell, L"SndGetSound") != nullptr;
            set = GetProcAddressW(shell, L"SndSetSound") != nullptr;
            FreeLibrary(shell);
            HMODULE core = LoadLibraryW(L"coredll.dll");
            update = GetProcAddressW(core, L"AudioUpdateFromRegistry") != nullptr;
            FreeLibrary(core);
        });
        EXPECT_EQ(get, c.shellSounds);
        EXPECT_EQ(set, c.shellSounds);
        EXPECT_TRUE(update);
        EXPECT_EQ(device->SoundType(), static_cast<DWORD>(SND_SOUNDTYPE_ON));
        DWORD key = 0;
        EXPECT_TRUE(device->KeyClicks(&key));
        EXPECT_EQ(key, 1u) << "key clicks are on at boot";
        EXPECT_FALSE(device->Speakerphone());
        // The message also switches the speakerphone on where there is one: it is off in the check
        // before and has to match the profile in the check after.
        EXPECT_EQ(SendWaveMessage(102), c.speakerphone ? 0u : 8u) << "MMSYSERR_NOTSUPPORTED without one";
        EXPECT_EQ(device->Speakerphone(), c.speakerphone);
        EXPECT_EQ(device->Unmodelled(), 0) << device->journal.Text();
    }
}

TEST_F(SoundTest, TheShellKeepsTheRecordForAllEventsAndRefusesWhatItDoesNotKnow) {
    BootProfile("ppc-phone-wm5");
    // Set from the device's side, not by a program. The program's first read below must see it,
    // and the journal names "person" as its source.
    device->SetSoundType(SND_SOUNDTYPE_NONE);
    SNDFILEINFO read = {};
    // They start as S_OK, which none of the checks after the call accepts, so a lambda cut short
    // by an ASSERT cannot pass.
    HRESULT badType = S_OK, nullRecord = S_OK, failed = S_OK;
    device->Call([&] {
        HMODULE shell = LoadLibraryW(L"aygshell.dll");
        auto get = Lookup<SndGetSoundFn>(shell, L"SndGetSound");
        auto set = Lookup<SndSetSoundFn>(shell, L"SndSetSound");
        SNDFILEINFO info = {};
        ASSERT_EQ(get(SND_EVENT_ALL, &info), S_OK);
        EXPECT_EQ(info.sstType, SND_SOUNDTYPE_NONE);
        info.sstType = SND_SOUNDTYPE_FILE;
        std::wcscpy(info.szPathName, L"\\Windows\\Alarm1.wav");
        std::wcscpy(info.szDisplayName, L"Alarm 1");
        EXPECT_EQ(set(SND_EVENT_ALL, &info, TRUE), S_OK);
        SNDFILEINFO odd = info;
        const DWORD four = 4;
        // Copies the bytes of a number that is no known sound type into the enum field, without
        // converting it to the enum type first. The rest of the record is valid, so only the type
        // can be the reason for the refusal.
        std::memcpy(&odd.sstType, &four, sizeof four);
        badType = set(SND_EVENT_ALL, &odd, FALSE);
        nullRecord = get(SND_EVENT_ALL, nullptr);
        // Makes the next set fail although its record is valid. It has to come after the sets
        // above, which are meant to reach their normal outcome.
        device->faults.Add("SndSetSound", "0", 1);
        info.sstType = SND_SOUNDTYPE_VIBRATE;
        failed = set(SND_EVENT_ALL, &info, FALSE);
        // Read after both refused sets, so it must still show the file record from the one that
        // succeeded.
        EXPECT_EQ(get(SND_EVENT_ALL, &read), S_OK);
        FreeLibrary(shell);
    });
    EXPECT_EQ(badType, E_INVALIDARG);
    EXPECT_EQ(nullRecord, E_INVALIDARG);
    EXPECT_EQ(failed, E_FAIL);
    EXPECT_EQ(read.sstType, SND_SOUNDTYPE_FILE) << "a refused record changes nothing";
    EXPECT_STREQ(read.szPathName, L"\\Windows\\Alarm1.wav");
    EXPECT_STREQ(read.szDisplayName, L"Alarm 1");
    EXPECT_EQ(device->SoundType(), static_cast<DWORD>(SND_SOUNDTYPE_FILE));
    EXPECT_TRUE(Logged("person sound-set event=0 type=none path=\"\" name=\"\""));
    EXPECT_TRUE(Logged("test.exe sound-set event=0 type=file path=\"\\Windows\\Alarm1.wav\" name=\"Alarm 1\" feedback=no"));
    // Neither the failed set nor the one with the odd type may leave its type in the journal.
    EXPECT_EQ(device->journal.Find("type=vibrate"), std::string::npos);
    EXPECT_EQ(device->journal.Find("type=4"), std::string::npos);
}

TEST_F(SoundTest, TheAudioSystemReadsTheKeyClicksWhenAskedTo) {
    BootProfile("ppc-phone-wm5");
    auto refresh = [&] {
        device->Call([&] {
            HMODULE core = LoadLibraryW(L"coredll.dll");
            Lookup<AudioUpdateFn>(core, L"AudioUpdateFromRegistry")();
            FreeLibrary(core);
        });
    };
    refresh();
    EXPECT_TRUE(Logged("test.exe audio-update key=1"));
    // One call does two things in order: it writes the registry value and then has the audio
    // system read it, so no refresh() is needed before the checks.
    device->SetKeyClicks(0);
    EXPECT_TRUE(Logged("person reg-set key=\"HKEY_CURRENT_USER\\ControlPanel\\Volume\" value=\"Key\" type=REG_DWORD "
                       "data=0x00000000"));
    EXPECT_TRUE(Logged("person audio-update key=0"));
    // Neither 0 nor 1, so the 0 expected below proves that KeyClicks wrote the variable.
    DWORD key = 7;
    ASSERT_TRUE(device->KeyClicks(&key));
    EXPECT_EQ(key, 0u);
    // Deleting the value leaves the key in place. KeyClicks then returns false instead of a
    // default, and the next refresh reports "none".
    device->Call([] {
        HKEY volume = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"ControlPanel\\Volume", 0, 0, &volume), ERROR_SUCCESS);
        RegDeleteValueW(volume, L"Key");
        RegCloseKey(volume);
    });
    EXPECT_FALSE(device->KeyClicks(&key));
    refresh();
    EXPECT_TRUE(Logged("test.exe audio-update key=none"));
    // Two come from refresh() and one from SetKeyClicks. Booting and deleting the value add none.
    EXPECT_EQ(device->AudioRefreshes(), 3);
}

TEST_F(SoundTest, WaveMessagesOtherThanTheSpeakerphoneAreNotModelled) {
    BootProfile("smartphone-2003");
    DWORD error = 0;
    // The short block is refused before the message counts as unmodelled, so the counter is still
    // 0 afterwards. The full-sized message 3 below is the one that raises it.
    EXPECT_EQ(SendWaveMessage(102, 16, &error), ~0u);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << "a block shorter than 20 bytes";
    EXPECT_EQ(device->Unmodelled(), 0);
    EXPECT_EQ(SendWaveMessage(3, sizeof(MMDRV_MESSAGE_PARAMS), &error), ~0u);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    EXPECT_EQ(device->Unmodelled(), 1);
    EXPECT_FALSE(device->Speakerphone());
    // Both sends opened the device, although neither control succeeded.
    EXPECT_EQ(device->WaveOpens(), 2);
}

TEST_F(SoundTest, ThePhoneApplicationSwitchesTheSpeakerphoneByItsKeyFromVersionFive) {
    struct Case {
        const char* profile;
        bool switches;
    } cases[] = {{"ppc-phone-wm5", true}, {"smartphone-wm5", true}, {"smartphone-2003", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        BootProfile(c.profile);
        device->RunFor(500);
        auto press = [&] {
            // Down and up together make one press. The device then runs on, so that the key is
            // handled before the state is read.
            device->Call([] {
                keybd_event(VK_F16, 0, 0, 0);
                keybd_event(VK_F16, 0, KEYEVENTF_KEYUP, 0);
            });
            device->RunFor(100);
        };
        press();
        EXPECT_EQ(device->Speakerphone(), c.switches);
        press();
        EXPECT_FALSE(device->Speakerphone()) << "a second press switches it back";
        // The key switches the speakerphone without a program opening the wave device, unlike
        // SendWaveMessage.
        EXPECT_EQ(device->WaveOpens(), 0);
    }
}

}  // namespace
