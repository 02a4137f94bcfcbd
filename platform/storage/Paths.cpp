// Device paths on the host: the device root is <device folder>/root, and a
// device path's parts are matched without regard to case, as the device's
// file system does.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "sim/Device.h"
#include "sim/Text.h"

namespace sim::storage {

std::string HostPathOf(const Device& device, std::wstring_view devicePath) {
    namespace fs = std::filesystem;
    fs::path current = fs::path(device.folder) / "root";
    std::wstring path(devicePath);
    size_t position = 0;
    while (position <= path.size()) {
        size_t next = path.find(L'\\', position);
        if (next == std::wstring::npos) next = path.size();
        std::wstring part = path.substr(position, next - position);
        position = next + 1;
        if (part.empty() || part == L".") continue;
        if (part == L"..") {
            // The device has no parent references in paths; never leave the root.
            continue;
        }
        std::string chosen = Narrow(part);
        std::error_code failure;
        if (fs::is_directory(current, failure)) {
            for (const auto& entry : fs::directory_iterator(current, failure)) {
                std::wstring name = Widen(entry.path().filename().string());
                if (SameNoCase(name, part)) {
                    chosen = entry.path().filename().string();
                    break;
                }
            }
        }
        current /= chosen;
    }
    return current.string();
}

bool ReadWholeFile(const Device& device, std::wstring_view devicePath, std::string* content) {
    std::string host = HostPathOf(device, devicePath);
    std::error_code failure;
    if (!std::filesystem::is_regular_file(host, failure)) return false;
    std::ifstream in(host, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    *content = buffer.str();
    return true;
}

bool WriteWholeFile(Device& device, std::wstring_view devicePath, const std::string& content) {
    std::string host = HostPathOf(device, devicePath);
    std::error_code failure;
    std::filesystem::create_directories(std::filesystem::path(host).parent_path(), failure);
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << content;
    return static_cast<bool>(out);
}

}  // namespace sim::storage
