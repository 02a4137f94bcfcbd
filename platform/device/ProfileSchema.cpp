/*
 * Decides whether a profile may say a given key = value, by a table of rules in which each row
 * names a section, a key pattern, a check function and that function's limits. CheckProfileValue
 * finds the row for the key and calls its check, which returns an empty string for a good value
 * and a description of the trouble otherwise; the section and key are then put in front of that
 * text. The checks keep no state between calls, and a value that passes is not handed back in
 * converted form. ProfileSectionKind answers from the same table, so a keyed section exists as
 * soon as one row names it.
 */
#include "device/ProfileSchema.h"

#include <cctype>
#include <cstdint>
#include <sstream>
#include <vector>

#include "sim/Numbers.h"

namespace sim {

// Declared outside the unnamed namespace below: inside it, the name would mean a separate function
// local to this file, and the one in kernel/TimeApi.cpp would not be linked.
bool ParseUtcMoment(const std::string& text, uint64_t* fileTime);  // kernel/TimeApi.cpp

namespace {

// Needed ahead of its definition because Check takes a Rule and Rule holds a Check.
struct Rule;
// "" when the value fits the rule, else what is wrong with it.
using Check = std::string (*)(const Rule& rule, const std::string& value);

// One row of the table. A row that stops after the check leaves both limits at 0, which for
// CheckText means text of any length. Whether min and max count at all depends on the check. A row
// with CheckChoice or CheckExactChoice must give choices, since those build a string from the
// pointer.
struct Rule {
    const char* section;
    const char* key;  // "line#": "line" and a decimal number; "#": a number alone
    Check check;
    long long min = 0, max = 0;    // numbers, sizes and times; the longest text (0: any)
    const char* choices = nullptr;  // "a|b|c"
};

// The cast to unsigned char matters: tolower is undefined for a negative char, which bytes above
// 127 can be.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Strips spaces and tabs only, at both ends. Once a first other character is found a last one
// exists too, so the length below cannot underflow.
std::string Trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return "";
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// The comma list's items, trimmed, leaving out empty ones as the readers do.
std::vector<std::string> Items(const std::string& list) {
    // " a, ,b," gives "a" and "b". An empty list gives no items, so the checks that loop over the
    // items accept an empty value.
    std::vector<std::string> items;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ','))
        if (!Trim(item).empty()) items.push_back(Trim(item));
    return items;
}

// Both ends are allowed values, so the checks refuse only what lies below min or above max.
std::string Range(const Rule& rule) { return std::to_string(rule.min) + " to " + std::to_string(rule.max); }

std::string CheckText(const Rule& rule, const std::string& value) {
    if (rule.max > 0 && static_cast<long long>(value.size()) > rule.max)
        return "is longer than " + std::to_string(rule.max) + " characters";
    return "";
}

// Tells text that is no number apart from a number that does not fit, so that the message names
// the right trouble. For [clock] tick_start, 0x1FFFFFFFF is a number but above 4294967295, so it
// is out of range.
std::string CheckNumber(const Rule& rule, const std::string& value) {
    int64_t number = 0;
    NumberText read = ReadWholeNumber(value, true, &number);
    if (read == NumberText::NoNumber)
        return "'" + value + "' is no number (write it in decimal, or in hexadecimal after 0x)";
    // BeyondRange is tested first because number holds no usable result then.
    if (read == NumberText::BeyondRange || number < rule.min || number > rule.max)
        return value + " is out of range: " + Range(rule);
    return "";
}

std::string CheckTime(const Rule& rule, const std::string& value) {
    long long number = 0;
    // Only the wording depends on this line: the rows for times have a min of 0 or 1, so
    // CheckNumber would refuse a negative time anyway. -5 for hold_ms is called a negative time
    // instead of out of range.
    if (ParseProfileNumber(value, &number) && number < 0) return value + " is a negative time";
    return CheckNumber(rule, value);
}

bool IsYesNo(const std::string& value) {
    std::string lower = Lower(value);
    // Compares whole words, so "y" or "00" is refused, while "YES" passes through Lower.
    for (const char* word : {"yes", "no", "true", "false", "on", "off", "1", "0"})
        if (lower == word) return true;
    return false;
}

std::string CheckYesNo(const Rule&, const std::string& value) {
    return IsYesNo(value) ? "" : "'" + value + "' is neither yes nor no (write yes, no, true, false, on, off, 1 or 0)";
}

// The value must equal one whole item between the bars. With exact false, "smartphone" fits
// "PocketPC|SmartPhone"; with exact true, "RGB565" does not fit "rgb565". An empty value fits none
// of the lists in the table, as they have no empty items.
bool IsChoice(const std::string& choices, const std::string& value, bool exact) {
    std::stringstream in(choices);
    std::string choice;
    while (std::getline(in, choice, '|'))
        if (exact ? value == choice : Lower(value) == Lower(choice)) return true;
    return false;
}

std::string ChoicesText(const std::string& choices) {
    std::string text = choices;
    for (char& c : text)
        if (c == '|') c = ',';
    return text;
}

// The readers of these keys compare without regard to case...
std::string CheckChoice(const Rule& rule, const std::string& value) {
    if (IsChoice(rule.choices, value, false)) return "";
    return "'" + value + "' is none of " + ChoicesText(rule.choices);
}

// ... and these exactly.
std::string CheckExactChoice(const Rule& rule, const std::string& value) {
    if (IsChoice(rule.choices, value, true)) return "";
    return "'" + value + "' is none of " + ChoicesText(rule.choices) + " (as written, in lower case)";
}

// Bytes, or with K, M or G (powers of 1024), as the storage reads them.
bool ParseSize(const std::string& text, long long* bytes) {
    std::string digits = Trim(text);
    long long factor = 1;
    if (!digits.empty()) {
        char unit = static_cast<char>(std::tolower(static_cast<unsigned char>(digits.back())));
        // A letter other than k, m or g leaves the factor at 1 and stays in digits, where the
        // digit loop refuses it. "8G" becomes 8 times 2^30, or 8589934592. "8 G" is refused,
        // because the space before the unit is still there when the digits are read.
        factor = unit == 'k' ? 1ll << 10 : unit == 'm' ? 1ll << 20 : unit == 'g' ? 1ll << 30 : 1;
        if (factor != 1) digits.pop_back();
    }
    // A unit alone, such as "K", is empty by now. The limit of 15 digits keeps the sum in the loop
    // within 64 bits; the product can still be too large with G, so the division further down
    // tests it before multiplying. With G, the largest number that passes there is 8589934591.
    if (digits.empty() || digits.size() > 15) return false;
    long long number = 0;
    for (char c : digits) {
        // This also refuses signs, so a size is never negative.
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    // At most 15 digits: far beyond any store, and no product beyond 64 bits.
    if (number > (INT64_MAX / factor)) return false;
    *bytes = number * factor;
    return true;
}

// Shared by the plain sizes and by the total and free fields of a card. The limits are in bytes
// whatever unit the value uses: under a max of kTerabyte, 1024G is exactly the limit and passes,
// and 1025G is out of range.
std::string CheckSizeText(const Rule& rule, const std::string& value) {
    long long bytes = 0;
    if (!ParseSize(value, &bytes)) return "'" + value + "' is no size (write bytes, or a number with K, M or G)";
    if (bytes < rule.min || bytes > rule.max) return value + " is out of range: " + Range(rule) + " bytes";
    return "";
}

std::string CheckSize(const Rule& rule, const std::string& value) { return CheckSizeText(rule, value); }

std::string CheckMoment(const Rule&, const std::string& value) {
    // The conversion is run just to see whether it succeeds; the time it gives is dropped.
    uint64_t fileTime = 0;
    if (ParseUtcMoment(value, &fileTime)) return "";
    return "'" + value + "' is no moment the device's clock can show (write YYYY-MM-DD hh:mm:ss, 1601 to 30827)";
}

std::string CheckAngles(const Rule&, const std::string& value) {
    // The angles are compared as text, so "090" is refused although it is the same number.
    for (const std::string& angle : Items(value))
        if (angle != "0" && angle != "90" && angle != "180" && angle != "270")
            return "'" + angle + "' is no angle the display turns to (0, 90, 180 or 270)";
    return "";
}

std::string CheckDevicePaths(const Rule&, const std::string& value) {
    // Items leaves out empty entries, so each path has a first character to look at.
    for (const std::string& path : Items(value))
        if (path[0] != '\\') return "'" + path + "' is no device path (it starts with a backslash)";
    return "";
}

std::string CheckExports(const Rule&, const std::string& value) {
    for (const std::string& item : Items(value)) {
        // Splits at the first '!' and wants something on both sides: "a.dll!Run" passes, "!Run"
        // and "a.dll!" do not. The library's extension is not checked.
        size_t bang = item.find('!');
        if (bang == std::string::npos || bang == 0 || bang + 1 == item.size())
            return "'" + item + "' is no library.dll!Export";
    }
    return "";
}

std::string CheckAdapters(const Rule&, const std::string& value) {
    for (const std::string& item : Items(value)) {
        // The last colon is the one that counts, so an adapter name may hold colons itself:
        // "A:B:D3" is the adapter "A:B" in state D3. Without a colon the state is empty and fails
        // the length test, and a colon at the start means there is no name.
        size_t colon = item.rfind(':');
        std::string state = colon == std::string::npos ? "" : Trim(item.substr(colon + 1));
        if (colon == 0 || state.size() != 2 || (state[0] != 'D' && state[0] != 'd') || state[1] < '0' ||
            state[1] > '4')
            return "'" + item + "' is no adapter:D<0 to 4>";
    }
    return "";
}

std::string CheckDriverNames(const Rule&, const std::string& value) {
    for (const std::string& name : Items(value)) {
        // The length includes the colon, so one to four characters may stand before it. "WAV1:"
        // has five in all and passes; ":" alone is too short.
        bool shaped = name.size() >= 2 && name.size() <= 5 && name.back() == ':';
        for (size_t i = 0; shaped && i + 1 < name.size(); ++i)
            shaped = std::isalnum(static_cast<unsigned char>(name[i])) != 0;
        if (!shaped) return "'" + name + "' is no device name (up to four letters and digits and a colon: WAV1:)";
    }
    return "";
}

// "Storage Card, total=8G, free=6G, present=no"
std::string CheckCard(const Rule& rule, const std::string& value) {
    std::stringstream fields(value);
    std::string field;
    // The first field is the name and is taken as it is, even if it holds an equals sign. The
    // other fields may come in any order, and none is required.
    if (!std::getline(fields, field, ',') || Trim(field).empty()) return "a card needs a name first";
    while (std::getline(fields, field, ',')) {
        size_t equals = field.find('=');
        // Without an equals sign, substr takes the whole field as the name and text stays empty,
        // so a bare "total" is refused as having no size.
        std::string name = Lower(Trim(field.substr(0, equals)));
        std::string text = equals == std::string::npos ? "" : Trim(field.substr(equals + 1));
        std::string problem;
        // Both sizes use the card row's limits, 0 to kTerabyte. A field "present" takes only yes
        // or no here, fewer words than CheckYesNo accepts.
        if (name == "total" || name == "free") problem = CheckSizeText(rule, text);
        else if (name == "present") problem = Lower(text) == "yes" || Lower(text) == "no" ? "" : "'" + text + "' is neither yes nor no";
        else return "'" + Trim(field) + "' is none of total=, free=, present=";
        if (!problem.empty()) return name + ": " + problem;
    }
    return "";
}

// A colour of the scheme: "#RRGGBB", as gdi/SysColors.cpp reads it.
std::string CheckColor(const Rule&, const std::string& value) {
    // The length is tested first, so value[0] is read only when it exists. Short forms such as
    // "#FFF" fail here.
    bool shaped = value.size() == 7 && value[0] == '#';
    for (size_t i = 1; shaped && i < value.size(); ++i) shaped = std::isxdigit(static_cast<unsigned char>(value[i])) != 0;
    return shaped ? "" : "'" + value + "' is no colour (write #RRGGBB in hexadecimal)";
}

// 1099511627776 bytes. The ll suffix is needed, since a plain int cannot be shifted by 40 bits.
constexpr long long kTerabyte = 1ll << 40;

// Every key the stand-in reads. Times are in the unit their name ends in.
const Rule kRules[] = {
    {"device", "name", CheckText},
    {"device", "oem_info", CheckText, 0, 127},
    {"device", "platform", CheckChoice, 0, 0, "PocketPC|SmartPhone"},
    {"device", "os_major", CheckNumber, 1, 99},
    {"device", "os_minor", CheckNumber, 0, 99},
    {"device", "os_build", CheckNumber, 0, 99999},
    {"device", "csd_version", CheckText, 0, 127},
    {"device", "phone", CheckYesNo},
    {"device", "spi_platform_type_denied", CheckYesNo},
    {"device", "ansi_codepage", CheckNumber, 1, 65535},
    {"device", "keeps_boot_count", CheckYesNo},
    {"locale", "lcid", CheckExactChoice, 0, 0, "1033|1031|1036|3082|1049"},
    {"clock", "start", CheckMoment},
    {"clock", "tick_start", CheckNumber, 0, 0xFFFFFFFFll},
    {"clock", "bias_minutes", CheckNumber, -1440, 1440},
    {"clock", "zone_name", CheckText, 0, 31},
    {"screen", "width", CheckNumber, 1, 4096},
    {"screen", "height", CheckNumber, 1, 4096},
    {"screen", "dpi", CheckNumber, 1, 1000},
    {"screen", "pixel_format", CheckExactChoice, 0, 0, "rgb565"},
    {"colors", "scrollbar", CheckColor},
    {"colors", "background", CheckColor},
    {"colors", "activecaption", CheckColor},
    {"colors", "inactivecaption", CheckColor},
    {"colors", "menu", CheckColor},
    {"colors", "window", CheckColor},
    {"colors", "windowframe", CheckColor},
    {"colors", "menutext", CheckColor},
    {"colors", "windowtext", CheckColor},
    {"colors", "captiontext", CheckColor},
    {"colors", "activeborder", CheckColor},
    {"colors", "inactiveborder", CheckColor},
    {"colors", "appworkspace", CheckColor},
    {"colors", "highlight", CheckColor},
    {"colors", "highlighttext", CheckColor},
    {"colors", "btnface", CheckColor},
    {"colors", "btnshadow", CheckColor},
    {"colors", "graytext", CheckColor},
    {"colors", "btntext", CheckColor},
    {"colors", "inactivecaptiontext", CheckColor},
    {"colors", "btnhighlight", CheckColor},
    {"colors", "3ddkshadow", CheckColor},
    {"colors", "3dlight", CheckColor},
    {"colors", "infotext", CheckColor},
    {"colors", "infobk", CheckColor},
    {"colors", "static", CheckColor},
    {"colors", "statictext", CheckColor},
    {"colors", "gradientactivecaption", CheckColor},
    {"colors", "gradientinactivecaption", CheckColor},
    {"metrics", "cxscreen", CheckNumber, 0, 4096},
    {"metrics", "cyscreen", CheckNumber, 0, 4096},
    {"metrics", "cxvscroll", CheckNumber, 0, 4096},
    {"metrics", "cyhscroll", CheckNumber, 0, 4096},
    {"metrics", "cycaption", CheckNumber, 0, 4096},
    {"metrics", "cxborder", CheckNumber, 0, 4096},
    {"metrics", "cyborder", CheckNumber, 0, 4096},
    {"metrics", "cxdlgframe", CheckNumber, 0, 4096},
    {"metrics", "cydlgframe", CheckNumber, 0, 4096},
    {"metrics", "cyvthumb", CheckNumber, 0, 4096},
    {"metrics", "cxhthumb", CheckNumber, 0, 4096},
    {"metrics", "cxicon", CheckNumber, 0, 4096},
    {"metrics", "cyicon", CheckNumber, 0, 4096},
    {"metrics", "cymenu", CheckNumber, 0, 4096},
    {"metrics", "cxfullscreen", CheckNumber, 0, 4096},
    {"metrics", "cyfullscreen", CheckNumber, 0, 4096},
    {"metrics", "cyvscroll", CheckNumber, 0, 4096},
    {"metrics", "cxhscroll", CheckNumber, 0, 4096},
    {"metrics", "cxdoubleclk", CheckNumber, 0, 4096},
    {"metrics", "cydoubleclk", CheckNumber, 0, 4096},
    {"metrics", "cxiconspacing", CheckNumber, 0, 4096},
    {"metrics", "cyiconspacing", CheckNumber, 0, 4096},
    {"metrics", "cxedge", CheckNumber, 0, 4096},
    {"metrics", "cyedge", CheckNumber, 0, 4096},
    {"metrics", "cxsmicon", CheckNumber, 0, 4096},
    {"metrics", "cysmicon", CheckNumber, 0, 4096},
    {"metrics", "#", CheckNumber, 0, 4096},  // a metric by its index
    {"input", "repeat_delay_ms", CheckTime, 1, 60000},
    {"input", "repeat_rate_ms", CheckTime, 1, 60000},
    {"input", "hold_ms", CheckTime, 1, 60000},
    {"loader", "missing", CheckExports},
    {"shell", "volume", CheckNumber, 0, 1000},
    {"shell", "volume_maximum", CheckNumber, 1, 1000},
    {"shell", "input_panel", CheckYesNo},
    {"folders", "desktop", CheckDevicePaths},
    {"folders", "programs", CheckDevicePaths},
    {"folders", "personal", CheckDevicePaths},
    {"folders", "favorites", CheckDevicePaths},
    {"folders", "startup", CheckDevicePaths},
    {"folders", "recent", CheckDevicePaths},
    {"folders", "startmenu", CheckDevicePaths},
    {"folders", "mymusic", CheckDevicePaths},
    {"folders", "myvideo", CheckDevicePaths},
    {"folders", "desktopdirectory", CheckDevicePaths},
    {"folders", "fonts", CheckDevicePaths},
    {"folders", "appdata", CheckDevicePaths},
    {"folders", "windows", CheckDevicePaths},
    {"folders", "program_files", CheckDevicePaths},
    {"folders", "mypictures", CheckDevicePaths},
    {"programs", "startup", CheckDevicePaths},
    {"telephony", "line#", CheckText},
    {"bluetooth", "stack", CheckChoice, 0, 0, "widcomm|microsoft|system|none"},
    {"bluetooth", "mode", CheckChoice, 0, 0, "off|on|connectable|discoverable"},
    {"radios", "adapters", CheckAdapters},
    {"radios", "radio#", CheckText},
    {"radios", "internet", CheckText},
    {"display", "power_escapes", CheckYesNo},
    {"display", "orientations", CheckAngles},
    {"power", "idle_suspend_s", CheckTime, 0, 7 * 86400},
    {"drivers", "names", CheckDriverNames},
    {"sound", "type", CheckExactChoice, 0, 0, "on|file|vibrate|none"},
    {"sound", "file", CheckText, 0, 259},
    {"sound", "file_name", CheckText, 0, 259},
    {"sound", "speakerphone", CheckYesNo},
    {"sound", "speakerphone_on", CheckYesNo},
    {"storage", "store_total", CheckSize, 1, kTerabyte},
    {"storage", "store_free", CheckSize, 0, kTerabyte},
    {"storage", "card", CheckCard, 0, kTerabyte},
    {"battery", "level", CheckNumber, 0, 100},
    {"battery", "drain_per_hour", CheckNumber, 0, 1000},
    {"battery", "charge_per_hour", CheckNumber, 0, 1000},
    {"battery", "reports_percent", CheckYesNo},
    {"battery", "full_flag", CheckNumber, 0, 255},
    {"battery", "capacity_mah", CheckNumber, 100, 10000},
    {"battery", "temperature", CheckNumber, -200, 800},
    {"memory", "total", CheckSize, 1, kTerabyte},
    {"memory", "process", CheckSize, 0, kTerabyte},
    {"memory", "system", CheckSize, 0, kTerabyte},
};

// These sections have no row in kRules, so CheckProfileValue finds no key in them; ask
// ProfileSectionKind first and keep their lines unchecked.
const char* const kRawSections[] = {"files", "registry"};

// A decimal number as a key, written as the readers ask for it: "line1", never "line01".
bool IsIndex(const std::string& text) {
    // At most four digits, so indexes run from 0 to 9999.
    if (text.empty() || text.size() > 4) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return text == "0" || text[0] != '0';
}

// A '#' in the pattern stands for an index that ends the key. For "line#" the first four
// characters must agree and the rest must be an index: "line12" matches, "line" and "line01" do
// not. For "#" alone the prefix is empty and the whole key must be an index.
bool KeyMatches(const std::string& pattern, const std::string& key) {
    size_t hash = pattern.find('#');
    if (hash == std::string::npos) return key == pattern;
    return key.compare(0, hash, pattern, 0, hash) == 0 && key.size() > hash && IsIndex(key.substr(hash));
}

}  // namespace

// Compares names exactly, so the section must already be in lower case.
ProfileSection ProfileSectionKind(const std::string& section) {
    for (const char* raw : kRawSections)
        if (section == raw) return ProfileSection::Raw;
    for (const Rule& rule : kRules)
        if (section == rule.section) return ProfileSection::Keyed;
    return ProfileSection::Unknown;
}

std::string CheckProfileValue(const std::string& section, const std::string& key, const std::string& value) {
    // The first row that matches decides, and later ones are not tried. For [battery] level = 101
    // the row gives 0 to 100, and the result is "[battery] level: 101 is out of range: 0 to 100".
    for (const Rule& rule : kRules) {
        if (section != rule.section || !KeyMatches(rule.key, key)) continue;
        std::string problem = rule.check(rule, value);
        return problem.empty() ? "" : "[" + section + "] " + key + ": " + problem;
    }
    return "[" + section + "] has no key " + key;
}

// Spaces and tabs around the number are allowed. On failure *value is left as it was, so a caller
// can keep a default in it.
bool ParseProfileNumber(const std::string& text, long long* value) {
    int64_t number = 0;
    if (ReadWholeNumber(Trim(text), true, &number) != NumberText::Good) return false;
    *value = number;
    return true;
}

}  // namespace sim
