// The camera's capture driver, "CIF1:". Of its controls the stand-in models
// the one setting programs switch: control code 0x90002024 with a 4-byte
// value. Each accepted value is journaled; other codes are refused.
#include <cstring>

#include "device/Drivers.h"
#include "shell/ShellServices.h"
#include "sim/Device.h"

namespace sim::device {

namespace {

constexpr DWORD kCameraSetting = 0x90002024;

class CameraDriver : public Driver {
public:
    bool Control(DWORD code, const void* in, DWORD inSize, void*, DWORD, DWORD* returned, DWORD* error) override {
        if (code != kCameraSetting) {
            *error = ERROR_NOT_SUPPORTED;
            return false;
        }
        if (in == nullptr || inSize != sizeof(DWORD)) {
            *error = ERROR_INVALID_PARAMETER;
            return false;
        }
        DWORD value = 0;
        std::memcpy(&value, in, sizeof value);
        setting = value;
        set = true;
        Dev().Log("camera-setting", "value=" + std::to_string(value));
        *returned = 0;
        return true;
    }
    DWORD setting = 0;
    bool set = false;
};

}  // namespace

std::shared_ptr<Driver> MakeCameraDriver() { return std::make_shared<CameraDriver>(); }

bool CameraSetting(Device& device, DWORD* value) {
    auto* camera = dynamic_cast<CameraDriver*>(FindDriver(device, L"CIF1:"));
    if (camera == nullptr || !camera->set) return false;
    *value = camera->setting;
    return true;
}

}  // namespace sim::device
