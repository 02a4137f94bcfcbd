// The icons the stand-in draws for the device's own programs
// (device/DeviceIcons.cpp), by their icon group numbers in each program's
// resources. The shell's (shell32) also hold the icons it shows for files.
#pragma once

#include <cstdint>

namespace sim::device {

constexpr uint16_t kProgramIcon = 1;      // every one of the programs' own icon, and its first
constexpr uint16_t kFolderIcon = 2;       // shell32: a folder
constexpr uint16_t kDocumentIcon = 3;     // shell32: a file that is no program
constexpr uint16_t kProgramFileIcon = 4;  // shell32: a program without an icon of its own
constexpr uint16_t kStorageCardIcon = 5;  // shell32: a storage card's folder

// The system's icons, by their IDI_ numbers, as the resources of coredll.
constexpr const wchar_t* kSystemIcons = L"coredll";
constexpr uint16_t kApplicationIcon = 32512;  // IDI_APPLICATION
constexpr uint16_t kErrorIcon = 32513;        // IDI_HAND
constexpr uint16_t kQuestionIcon = 32514;     // IDI_QUESTION
constexpr uint16_t kWarningIcon = 32515;      // IDI_EXCLAMATION
constexpr uint16_t kInformationIcon = 32516;  // IDI_ASTERISK

// Draws the icons and registers them as the programs' resources; the drawing
// is done once per host process, like the linked programs' registration.
void RegisterDeviceIcons();

}  // namespace sim::device
