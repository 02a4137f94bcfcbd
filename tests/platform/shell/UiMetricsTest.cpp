/*
 * Asks the shell library for the size of the system font, through a function looked up by name at
 * run time as a program would do it. One suite runs once for each profile and checks either the
 * answers or that the function is absent. A second fixture fixes one profile that has the function
 * and sends it bad requests. Each lookup happens inside Call, between loading the library and
 * freeing it, because the pointer belongs to the loaded module.
 */
#include <cstring>

#include "ShellFixture.h"

namespace {

typedef HRESULT(WINAPI* UiMetricsCall)(SHUIMETRIC, PVOID, DWORD, DWORD*);

// The query as programs find it: looked up by name in aygshell.
UiMetricsCall LookUp(HMODULE shell) {
    // The step through a plain function pointer keeps compilers from warning about a cast between
    // unlike function types. A null result stays null, which the caller uses to tell that the
    // function is absent.
    return reinterpret_cast<UiMetricsCall>(reinterpret_cast<void (*)()>(GetProcAddressW(shell, L"SHGetUIMetrics")));
}

struct ProfileCase {
    const char* profile;
    bool present;
    DWORD points, pixels;  // hundredths of a point, pixels
};

struct UiMetricsTest : ShellFixture, ::testing::WithParamInterface<ProfileCase> {
    // Boots the profile of the parameter in place of the fixture's minimal one.
    void SetUp() override { Boot(std::string(GetParam().profile) + ".profile"); }
};

TEST_P(UiMetricsTest, TheShellAnswersTheSystemFontsSizeFromWindowsMobile5On) {
    const ProfileCase& c = GetParam();
    Call([&] {
        HMODULE shell = LoadLibraryW(L"aygshell.dll");
        ASSERT_NE(shell, nullptr);
        UiMetricsCall query = LookUp(shell);
        // On the older profiles the name must not be found at all; a function that is there but
        // fails would not do.
        EXPECT_EQ(query != nullptr, c.present);
        if (query != nullptr) {
            const std::pair<SHUIMETRIC, DWORD> metrics[] = {
                {SHUIM_FONTSIZE_POINT, c.points}, {SHUIM_FONTSIZE_PIXEL, c.pixels}, {SHUIM_FONTSIZE_PERCENTAGE, 100}};
            for (const auto& [metric, expected] : metrics) {
                DWORD value = 0, required = 0;
                EXPECT_EQ(query(metric, &value, sizeof value, &required), S_OK);
                EXPECT_EQ(value, expected) << "metric " << metric;
                // The size is reported on success too, not only when the buffer is too small.
                EXPECT_EQ(required, sizeof value);
            }
        }
        FreeLibrary(shell);
    });
    EXPECT_EQ(device->Unmodelled(), 0);
}

// Points are in hundredths, so 900 is 9 points. That makes 12 pixels at 96 dots per inch and 24 at
// 192, which is why the VGA profile differs in pixels only. The zeros of the absent cases are
// never compared.
INSTANTIATE_TEST_SUITE_P(Profiles, UiMetricsTest,
                         ::testing::Values(ProfileCase{"ppc-phone-wm5", true, 900, 12},
                                           ProfileCase{"ppc-vga", true, 900, 24},
                                           ProfileCase{"smartphone-wm5", true, 900, 12},
                                           ProfileCase{"ppc-wm2003", false, 0, 0},
                                           ProfileCase{"smartphone-2003", false, 0, 0}),
                         [](const ::testing::TestParamInfo<ProfileCase>& info) {
                             // Test names may not hold a dash, so ppc-vga becomes ppc_vga.
                             std::string name = info.param.profile;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

struct UiMetricsRefusalTest : ShellFixture {
    void SetUp() override { Boot("ppc-phone-wm5.profile"); }
};

TEST_F(UiMetricsRefusalTest, ABufferTooSmallGetsTheSizeItNeedsAndAnotherMetricNothing) {
    struct Case {
        const char* name;
        int metric;
        bool buffer;
        DWORD bufferSize;
        bool required;
        DWORD requiredAfter;  // 0xEEEE: untouched
    };
    // With a valid metric the needed size, 4 bytes, is told wherever there is a place for it, even
    // though the call fails. With an invalid metric nothing is told, although buffer and size are
    // good, so 0xEEEE stays.
    const Case cases[] = {
        {"two bytes", SHUIM_FONTSIZE_PIXEL, true, 2, true, 4},
        {"no buffer", SHUIM_FONTSIZE_POINT, false, 4, true, 4},
        {"no buffer and no place for the size", SHUIM_FONTSIZE_POINT, false, 0, false, 0xEEEE},
        {"the invalid metric", SHUIM_INVALID, true, 4, true, 0xEEEE},
        {"a metric beyond the three", 4, true, 4, true, 0xEEEE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BYTE buffer[4];
        // A known fill, so that any byte written by a refused call shows, even a part of the
        // value.
        std::memset(buffer, 0xCD, sizeof buffer);
        DWORD required = 0xEEEE;
        // Starts as success, so the check below fails unless the call really returned the refusal.
        HRESULT result = S_OK;
        Call([&] {
            HMODULE shell = LoadLibraryW(L"aygshell.dll");
            result = LookUp(shell)(static_cast<SHUIMETRIC>(c.metric), c.buffer ? buffer : nullptr, c.bufferSize,
                                   c.required ? &required : nullptr);
            FreeLibrary(shell);
        });
        EXPECT_EQ(result, E_INVALIDARG);
        EXPECT_EQ(required, c.requiredAfter);
        for (BYTE b : buffer) EXPECT_EQ(b, 0xCD) << "the buffer is left as it was";
    }
}

}  // namespace
