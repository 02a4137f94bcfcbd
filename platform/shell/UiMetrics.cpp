// SHGetUIMetrics of aygshell.dll (Windows Mobile 5 on): the size of the
// system font, which the person's text size setting governs on the device.
// The stand-in has no such setting, so the text is at its normal size: the
// stock SYSTEM_FONT at the screen's dots per inch, and 100 %.
#include <cstring>

#include "device/DeviceInfo.h"
#include "gdi/Fonts.h"
#include "sim/Device.h"

HRESULT WINAPI SHGetUIMetrics(SHUIMETRIC metric, PVOID buffer, DWORD bufferSize, DWORD* requiredSize) {
    sim::Device& device = sim::Dev();
    if (metric != SHUIM_FONTSIZE_POINT && metric != SHUIM_FONTSIZE_PIXEL && metric != SHUIM_FONTSIZE_PERCENTAGE)
        return E_INVALIDARG;
    DWORD value = 100;
    if (buffer == nullptr || bufferSize < sizeof value) {
        if (requiredSize != nullptr) *requiredSize = sizeof value;
        return E_INVALIDARG;
    }
    LONG pixels = -sim::gdi::SystemLogicalFont(device).lfHeight;
    // Points are 1/72 inch; the answer is in hundredths of one.
    if (metric == SHUIM_FONTSIZE_POINT) value = static_cast<DWORD>(pixels * 7200 / sim::device::Dpi(device));
    if (metric == SHUIM_FONTSIZE_PIXEL) value = static_cast<DWORD>(pixels);
    std::memcpy(buffer, &value, sizeof value);
    if (requiredSize != nullptr) *requiredSize = sizeof value;
    return S_OK;
}
