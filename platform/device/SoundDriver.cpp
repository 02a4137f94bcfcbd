// The wave driver, "WAV1:". Of its controls the stand-in models the message
// control (IOCTL_WAV_MESSAGE: an MMDRV_MESSAGE_PARAMS block in, a 4-byte
// MMSYSERR_ result out) with the one message programs send it: 102, which
// this device's driver answers by switching the speakerphone. Each message is
// journaled; other messages and other controls are not modelled.
#include <cstring>

#include "device/Drivers.h"
#include "device/SoundState.h"
#include "sim/Device.h"

namespace sim::device {

namespace {

constexpr UINT kSpeakerphoneMessage = 102;

class WaveDriver : public Driver {
public:
    bool Open(DWORD, DWORD, DWORD*) override {
        ++Sound(Dev()).waveOpens;
        return true;
    }

    bool Control(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned,
                 DWORD* error) override {
        Device& device = Dev();
        if (code != IOCTL_WAV_MESSAGE) {
            device.NoteUnmodelled("DeviceIoControl", Narrow(name) + " code " + Hex(code, 8));
            *error = ERROR_NOT_SUPPORTED;
            return false;
        }
        MMDRV_MESSAGE_PARAMS params;
        if (in == nullptr || inSize < sizeof params || out == nullptr || outSize < sizeof(DWORD)) {
            *error = ERROR_INVALID_PARAMETER;
            return false;
        }
        std::memcpy(&params, in, sizeof params);
        if (params.uMsg != kSpeakerphoneMessage) {
            device.NoteUnmodelled("DeviceIoControl", Narrow(name) + " message " + std::to_string(params.uMsg));
            *error = ERROR_NOT_SUPPORTED;
            return false;
        }
        bool speakerphone = Sound(device).hasSpeakerphone;
        DWORD result = speakerphone ? MMSYSERR_NOERROR : MMSYSERR_NOTSUPPORTED;
        device.Log("wave-message", "msg=" + std::to_string(params.uMsg) + " result=" + std::to_string(result));
        if (speakerphone) ToggleSpeakerphone(device);
        std::memcpy(out, &result, sizeof result);
        *returned = sizeof result;
        return true;
    }
};

}  // namespace

std::shared_ptr<Driver> MakeWaveDriver() { return std::make_shared<WaveDriver>(); }

}  // namespace sim::device
