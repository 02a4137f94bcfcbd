/*
 * Translates virtual key codes to names and back through one table. KeyName tries the table, then
 * letters and digits, then falls back to a hex number. KeyFromName upper-cases its input and tries
 * a number, the table, a single character and last a function key, so whatever KeyName writes
 * reads back as the same code.
 */
#include "sim/Keys.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace sim {

namespace {
struct NamedKey {
    int code;
    const char* name;
};

// Device names first where a key has two (the soft keys are F1 and F2).
const NamedKey kKeys[] = {
    {0x70, "VK_TSOFT1"},   {0x71, "VK_TSOFT2"},     {0x72, "VK_TTALK"},    {0x73, "VK_TEND"},
    {0x75, "VK_TVOLUMEUP"}, {0x76, "VK_TVOLUMEDOWN"}, {0x7F, "VK_TSPEAKERPHONE_TOGGLE"},
    {0xC1, "VK_APP1"},     {0xC2, "VK_APP2"},       {0xC3, "VK_APP3"},     {0xC4, "VK_APP4"},
    {0xC5, "VK_APP5"},     {0xC6, "VK_APP6"},       {0xDF, "VK_OFF"},      {0x1B, "VK_ESCAPE"},
    {0x0D, "VK_RETURN"},   {0x25, "VK_LEFT"},       {0x26, "VK_UP"},       {0x27, "VK_RIGHT"},
    {0x28, "VK_DOWN"},     {0x5B, "VK_LWIN"},       {0x10, "VK_SHIFT"},    {0x11, "VK_CONTROL"},
    {0x12, "VK_MENU"},     {0x08, "VK_BACK"},       {0x09, "VK_TAB"},      {0x20, "VK_SPACE"},
    {0x2E, "VK_DELETE"},   {0x74, "VK_F5"},         {0x77, "VK_F8"},       {0x78, "VK_F9"},
    {0x79, "VK_F10"},      {0x7A, "VK_F11"},        {0x7B, "VK_F12"},      {0x85, "VK_F22"},
    {0x80, "VK_F17"},      {0x81, "VK_F18"},        {0x87, "VK_F24"},
};
}  // namespace

std::string KeyName(BYTE virtualKey) {
    for (const NamedKey& key : kKeys)
        if (key.code == virtualKey) return key.name;
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
        return std::string("VK_") + static_cast<char>(virtualKey);
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%02X", virtualKey);
    return buffer;
}

int KeyFromName(const std::string& text) {
    if (text.empty()) return -1;
    std::string upper;
    for (char c : text) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A lone digit is the digit key, so "5" gives 0x35, while "16" is taken as the code 16.
    if (std::isdigit(static_cast<unsigned char>(upper[0])) && upper.size() > 1) {
        char* end = nullptr;
        long value = std::strtol(upper.c_str(), &end, 0);
        // The whole text must be the number: "0x73Z" is unknown.
        if (end != nullptr && *end == 0 && value >= 0 && value <= 0xFF) return static_cast<int>(value);
        return -1;
    }
    std::string withPrefix = upper.rfind("VK_", 0) == 0 ? upper : "VK_" + upper;
    for (const NamedKey& key : kKeys) {
        // "END" becomes "VK_END" and finds VK_TEND by its short form. VK_TAB is excepted because
        // its T belongs to the name; otherwise "AB" would find it.
        std::string name = key.name;
        if (name == withPrefix) return key.code;
        // Short forms without the device's "T": "VK_END" is not End, so only
        // the exact device name or its form without "VK_T" counts.
        if (name.rfind("VK_T", 0) == 0 && "VK_" + name.substr(4) == withPrefix && name != "VK_TAB") return key.code;
    }
    // Codes of letters and digits equal their ASCII values, so "VK_A" gives 0x41.
    if (withPrefix.size() == 4 && std::isalnum(static_cast<unsigned char>(withPrefix[3]))) return withPrefix[3];
    if (withPrefix.size() >= 5 && withPrefix[3] == 'F' && std::isdigit(static_cast<unsigned char>(withPrefix[4]))) {
        int number = std::atoi(withPrefix.c_str() + 4);
        // Function keys run on from 0x70: F3 gives 0x72, the code listed as VK_TTALK, and F24
        // gives 0x87.
        if (number >= 1 && number <= 24) return 0x6F + number;
    }
    return -1;
}

}  // namespace sim
