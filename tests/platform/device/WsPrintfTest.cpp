/*
 * Formats strings with wsprintfW on a simulated device and compares the written text and the
 * returned count with fixed expectations. Each table row holds a lambda that makes one call into a
 * buffer handed to it, and a single parameterised test runs the rows. The fixture's device has to
 * exist while the lambda runs, because narrow text is converted through its code page. A separate
 * test covers the length limit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sim/Device.h"

namespace {

struct FormatCase {
    const char* what;
    std::function<int(WCHAR*)> format;
    const wchar_t* expected;
};

class WsPrintfTest : public ::testing::TestWithParam<FormatCase> {
protected:
    sim::Device device;  // 8-bit text converts through the device's code page
};

TEST_P(WsPrintfTest, WritesWhatTheDeviceWrites) {
    WCHAR buffer[1100];
    // The '#' filling makes a missing terminator visible: the wstring would run on into the
    // filling and differ from the expected text.
    for (WCHAR& c : buffer) c = L'#';
    int written = GetParam().format(buffer);
    EXPECT_EQ(std::wstring(buffer), GetParam().expected);
    EXPECT_EQ(written, static_cast<int>(std::wstring(GetParam().expected).size())) << "count without the terminator";
}

// In code page 1252 the byte E9 is U+00E9 and 80 is U+20AC, which the expected wide text spells
// out.
const char kNarrow[] = "caf\xE9 \x80";  // 8-bit text in code page 1252

// The short sizes keep the low 16 bits: 0x18000 becomes 0x8000, read as -32768, and 0x1FFFF
// becomes 0xFFFF, or 65535.
INSTANTIATE_TEST_SUITE_P(
    Conversions, WsPrintfTest,
    ::testing::Values(
        FormatCase{"plain text and percent", [](WCHAR* b) { return wsprintfW(b, L"100%% sure"); }, L"100% sure"},
        FormatCase{"wide and narrow strings",
                   [](WCHAR* b) { return wsprintfW(b, L"%s|%S|%hs|%ls", L"wide", kNarrow, "h", L"l"); },
                   L"wide|caf\u00E9 \u20AC|h|l"},
        FormatCase{"null string", [](WCHAR* b) { return wsprintfW(b, L"[%s]", static_cast<const WCHAR*>(nullptr)); },
                   L"[(null)]"},
        FormatCase{"wide and narrow characters", [](WCHAR* b) { return wsprintfW(b, L"%c%C%c", L'\u00C4', 'x', L'!'); },
                   L"\u00C4x!"},
        FormatCase{"signed and unsigned",
                   [](WCHAR* b) { return wsprintfW(b, L"%d %i %u %ld %lu", -42, 7, 4294967295u, -1, 3000000000u); },
                   L"-42 7 4294967295 -1 3000000000"},
        FormatCase{"short sizes truncate", [](WCHAR* b) { return wsprintfW(b, L"%hd %hu", 0x18000, 0x1FFFF); },
                   L"-32768 65535"},
        FormatCase{"hexadecimal",
                   [](WCHAR* b) {
                       // 0x40C5 already has four digits, so %04X adds no zero.
                       return wsprintfW(b, L"%x %X %lx %#x %#X %04X", 0xBEEFu, 0xBEEFu, 0xFFFFFFFFu, 255, 255, 0x40C5);
                   },
                   L"beef BEEF ffffffff 0xff 0XFF 40C5"},
        FormatCase{"width and alignment",
                   [](WCHAR* b) { return wsprintfW(b, L"[%5d][%-5d][%05d][%5s][%-5s]", 42, 42, -42, L"ab", L"ab"); },
                   L"[   42][42   ][-0042][   ab][ab   ]"},
        FormatCase{"precision",
                   [](WCHAR* b) { return wsprintfW(b, L"[%.3s][%.5d][%8.3d][%.2S]", L"abcdef", 42, 7, "xyz"); },
                   L"[abc][00042][     007][xy]"},
        FormatCase{"64-bit",
                   [](WCHAR* b) {
                       // The values do not fit in 32 bits, so an argument read at half its size
                       // would show.
                       return wsprintfW(b, L"%I64d %I64u %I64X", -5000000000ll, 18446744073709551615ull,
                                        0x123456789Aull);
                   },
                   L"-5000000000 18446744073709551615 123456789A"},
        FormatCase{"no floating point: written as it stands, no argument taken",
                   [](WCHAR* b) { return wsprintfW(b, L"%f|%5.2f|%d", 7, 8); }, L"%f|%5.2f|7"},
        FormatCase{"a lone percent at the end", [](WCHAR* b) { return wsprintfW(b, L"50%"); }, L"50%"}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return "Case" + std::to_string(info.index); });

// Two strings of 600 make 1200 characters, more than fit. Indexes 0 to 1022 hold text, 1023 the
// terminator, and 1024 must still hold the filling.
TEST(WsPrintfLimit, OutputStopsAt1023CharactersAndTheTerminator) {
    sim::Device device;
    std::wstring long600(600, L'a');
    WCHAR buffer[1400];
    for (WCHAR& c : buffer) c = L'#';
    int written = wsprintfW(buffer, L"%s%s", long600.c_str(), long600.c_str());
    EXPECT_EQ(written, 1023);
    EXPECT_EQ(buffer[1022], L'a');
    EXPECT_EQ(buffer[1023], L'\0');
    EXPECT_EQ(buffer[1024], L'#') << "nothing is written past the limit";
}

}  // namespace
