// The window the device's installer and Remove Programs show while they work:
// a title ("Installing Morvik") and the step at hand under it, painted at
// once when the step changes, since the installer's thread is busy between
// messages. It is the parent window the setup library's hooks get.
#pragma once

#include <string>

#include "MorvikPlatform.h"

namespace sim::device {

class InstallerWindow {
public:
    InstallerWindow(HINSTANCE instance, const std::wstring& title);
    ~InstallerWindow();
    InstallerWindow(const InstallerWindow&) = delete;
    InstallerWindow& operator=(const InstallerWindow&) = delete;
    HWND Handle() const { return window_; }
    void Show(const std::wstring& step);

private:
    HINSTANCE instance_;
    HWND window_ = nullptr;
};

}  // namespace sim::device
