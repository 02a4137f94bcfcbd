#include "service/actions/CameraToggle.h"

#include "MorvikPlatform.h"

static const DWORD kCameraSettingControl = 0x90002024;

struct CameraState {
    DWORD setting;  // 0 until the first toggle, then 1 or 2
};

PROCESS_LOCAL(CameraState, g_camera);

// Sends the setting control with value to the camera device; false when the
// device does not open or refuses the control.
static bool SendCameraSetting(DWORD value) {
    HANDLE device = CreateFileW(L"CIF1:", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    if (device == INVALID_HANDLE_VALUE || device == NULL) return false;
    DWORD returned = 0;
    BOOL accepted = DeviceIoControl(device, kCameraSettingControl, &value, sizeof value, NULL, 0, &returned, NULL);
    CloseHandle(device);
    return accepted != FALSE;
}

void CameraDeviceToggle() {
    CameraState* camera = g_camera.Get();
    // The value alternates even when the device does not open, so the next try sends the other one.
    camera->setting = camera->setting == 1 ? 2 : 1;
    SendCameraSetting(camera->setting);
}

bool CameraDeviceAnswers() { return SendCameraSetting(0); }
