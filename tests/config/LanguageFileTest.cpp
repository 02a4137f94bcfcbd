/*
 * Tests the language file loader, the formatter that checks a text's conversions against its
 * arguments, and the shipped language file. The loader tests build a small UTF-16 file on the
 * simulated device, load the list of languages and then the strings of one language, and look at
 * them in a callback that Load runs before it frees them. The formatter tests need no such file:
 * they boot a device of their own and format inside Call. The shipped file goes through the same
 * loader, and each of its languages is held against the table of string numbers.
 */
#include "TestDeviceFolder.h"
#include <cstring>
#include <fstream>
#include <sstream>

#include "ConfigFixture.h"
#include "config/CheckedFormat.h"
#include "config/LanguageFile.h"

namespace {

// Writes each character as two bytes, low byte first, so 'A' becomes 41 00. Only 16 bits are kept,
// so the texts must stay within U+FFFF. The signature can be left out to try a file without one.
std::string Utf16File(const std::wstring& text, bool byteOrderMark = true) {
    std::string bytes = byteOrderMark ? std::string("\xFF\xFE", 2) : std::string();
    for (wchar_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>((c >> 8) & 0xFF);
    }
    return bytes;
}

constexpr const wchar_t* kLanguagePath = L"\\Program Files\\Morvik\\Morvik.lng";

struct LanguageFileTest : ConfigFixture {
    void WriteLanguageFile(const std::wstring& text, bool byteOrderMark = true) {
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on with
        // whatever file is there.
        ASSERT_TRUE(sim::storage::WriteWholeFile(device, kLanguagePath, Utf16File(text, byteOrderMark)));
    }
    // Loads the list, then the strings of language; returns the list's message.
    std::string Load(WORD language, int* listResult = nullptr, const std::function<void()>& then = {}) {
        std::string message;
        AsService([&] {
            WCHAR error[LANGUAGE_ERROR_CHARS] = {};
            int result = LoadLanguageList(kLanguagePath, error);
            if (listResult) *listResult = result;
            message = sim::Narrow(error);
            // Strings are loaded only after the list was accepted, but the callback runs in either
            // case.
            if (result) LoadLanguageStrings(language);
            if (then) then();
            // Comes after the callback, which reads through the pointers that LanguageAt and
            // GetString return. Freeing here also lets a test call Load again with another
            // language.
            FreeLanguageStrings();
        });
        return message;
    }
};

TEST_F(LanguageFileTest, TheListLoadsAndStringsAreSelectedPerSection) {
    // Covers what the format allows: comment lines, blanks around ids and colons, sections in no
    // numeric order, a language twice in one section, and escapes inside quotes. The last header
    // is a colon without a number, which counts as section 0, so its entry becomes the third
    // language.
    WriteLanguageFile(
        L"; languages\n"
        L":0\n"
        L"1033: \"English\"\n"
        L"1031 : \"Deutsch\"\n"
        L":500\n"
        L"1031: \"Hallo\"\n"
        L"1049: \"Privet\"\n"
        L":501\n"
        L"1033: \"first\"\n"
        L"1031: \"zweite\"\n"
        L"1031: \"dritte\"\n"
        L":400\n"
        L"1031: \"vorher\"\n"
        L":\n"
        L"  1049 :  \" spaced \\\"quoted\\\" \\\\ \\t \"  \n");
    int result = 0;
    std::string message = Load(1031, &result, [] {
        // Section 0 opened again at the end lists one more language.
        ASSERT_EQ(LanguageCount(), 3);
        EXPECT_EQ(LanguageAt(1)->id, 1031);
        EXPECT_STREQ(LanguageAt(1)->name, L"Deutsch");
        EXPECT_EQ(LanguageAt(2)->id, 1049);
        EXPECT_STREQ(LanguageAt(2)->name, L" spaced \"quoted\" \\ \t ");
        EXPECT_STREQ(GetString(500), L"Hallo");
        EXPECT_STREQ(GetString(501), L"dritte") << "the later entry of the language wins";
        EXPECT_STREQ(GetString(502), L"#1031.502");
        EXPECT_STREQ(GetString(400), L"vorher") << "a section after higher numbers";
        EXPECT_EQ(CurrentLanguage(), 1031);
    });
    EXPECT_EQ(result, 1) << message;
    Load(1036, nullptr, [] {
        EXPECT_STREQ(GetString(500), L"Hallo") << "an unlisted language gets the first entry";
        EXPECT_STREQ(GetString(501), L"first");
    });
    // The first section 0 has no entry for 1049, so number 0 falls back to that section's first
    // entry, although the second one does list 1049.
    Load(1049, nullptr, [] {
        EXPECT_STREQ(GetString(500), L"Privet");
        // Two sections 0: the first one found is the one looked up.
        EXPECT_STREQ(GetString(0), L"English");
    });
}

TEST_F(LanguageFileTest, TheListsMessagesNameTheFileAndTheLine) {
    const std::string path = "\\Program Files\\Morvik\\Morvik.lng";
    std::wstring tooMany = L":0\n";
    for (int i = 0; i < 32; ++i) tooMany += std::to_wstring(1000 + i) + L": \"L\"\n";
    // The bad escape stands in section 5 and is still reported while the list loads, so every
    // section has to be well formed, not just section 0.
    struct Case {
        std::wstring text;
        bool byteOrderMark;
        std::string message;
    } cases[] = {
        {L":0\n1033: \"English\"\n", false, "File \"" + path + "\" error: invalid unicode signature."},
        {L":0\n1033: \"English\"\n:5\n1033: \"bad \\q escape\"\n", true, path + "(4): \n\rLanguage file format error"},
        {L":0\n1033: \"English\"\n:12x\n", true, path + "(3): \n\rLanguage file format error"},
        {L":0\n1033: \"English\n", true, path + "(2): \n\rLanguage file format error"},
        {L"; nothing\n:1\n1033: \"x\"\n", true, "No languages defined in\n\r" + path},
        {tooMany, true, path + "(33): \n\rToo many languages defined."},
        {L":0\n1033: \"" + std::wstring(260, L'x') + L"\"\n", true, path + "(2): \n\rLanguage file format error"},
    };
    for (const Case& c : cases) {
        WriteLanguageFile(c.text, c.byteOrderMark);
        // Starts as success, so the 0 expected below has to come from the loader.
        int result = 1;
        EXPECT_EQ(Load(1033, &result), c.message) << sim::Narrow(c.text.substr(0, 60));
        EXPECT_EQ(result, 0);
    }
    int result = 1;
    sim::storage::WriteWholeFile(device, kLanguagePath, "");
    AsService([&] {
        WCHAR error[LANGUAGE_ERROR_CHARS] = {};
        // A file that cannot be opened has no line to name: the message holds only the path asked
        // for, followed by a blank.
        result = LoadLanguageList(L"\\Program Files\\Morvik\\Absent.lng", error);
        EXPECT_STREQ(error, L"Error opening file \\Program Files\\Morvik\\Absent.lng ");
    });
    EXPECT_EQ(result, 0);
}

TEST_F(LanguageFileTest, NamesAreCutToThirtyCharactersAndMissingStringsShowTheirNumber) {
    // Forty characters are cut to thirty without an error, whereas a quoted text of more than 254
    // makes its line bad.
    WriteLanguageFile(L":0\n1033: \"" + std::wstring(40, L'n') + L"\"\n");
    Load(1033, nullptr, [] {
        EXPECT_EQ(std::wstring(LanguageAt(0)->name), std::wstring(30, L'n'));
        EXPECT_STREQ(GetString(7), L"#1033.7");
    });
    // Load has already freed its strings, and nothing is loaded in this call, so the id shown is
    // 65535, the largest WORD.
    AsService([] { EXPECT_STREQ(GetString(500), L"#65535.500") << "no language loaded yet"; });
}

TEST_F(LanguageFileTest, AQuotedTextHoldsAtMost254Characters) {
    LanguageLine parsed;
    std::wstring fits = L"1033: \"" + std::wstring(254, L'x') + L"\"";
    std::wstring over = L"1033: \"" + std::wstring(255, L'x') + L"\"";
    AsService([&] {
        ParseLanguageLine(fits.c_str(), &parsed);
        EXPECT_EQ(parsed.kind, LINE_ENTRY);
        EXPECT_EQ(std::wstring(parsed.text).size(), 254u);
        // One character over the limit turns the whole line bad; the text is not cut to fit.
        ParseLanguageLine(over.c_str(), &parsed);
        EXPECT_EQ(parsed.kind, LINE_BAD);
    });
}

TEST(CheckedFormat, ConversionsThatDoNotFitTheArgumentsStayText) {
    // The signature has one letter per argument, i for an integer and s for a text. In the second
    // case %s meets the integer and stays as text, and the %d after it does not take that integer
    // in its place. Conversions beyond the last argument stay as they are, and %% needs no
    // argument.
    struct Case {
        const wchar_t* text;
        const char* signature;
        const wchar_t* expected;
    } cases[] = {
        {L"Exec %d of %s", "is", L"Exec 5 of calc"},
        {L"%s before %d", "is", L"%s before %d"},
        {L"%04X|%-4d|%x%%", "iii", L"0005|5   |5%"},
        {L"%d %d %d", "i", L"5 %d %d"},
        {L"%S %ls %hs %*d %n", "sssii", L"%S calc %hs %*d %n"},
        {L"%----------------------d", "i", L"%----------------------d"},
        {L"trailing %", "", L"trailing %"},
    };
    sim::Device device;
    ASSERT_TRUE(device.Boot("minimal", TestDeviceFolder("checked-format")));
    device.Call([&] {
        for (const Case& c : cases) {
            FormatArg args[5];
            // Builds the arguments from the signature, so args needs as many elements as the
            // longest signature has letters, here five for "sssii".
            for (size_t i = 0; i < std::strlen(c.signature); ++i)
                args[i] = c.signature[i] == 's' ? TextArg(L"calc") : IntegerArg(5);
            WCHAR out[128];
            FormatCheckedText(out, 128, c.text, c.signature, args, static_cast<int>(std::strlen(c.signature)));
            EXPECT_STREQ(out, c.expected) << sim::Narrow(c.text);
        }
        WCHAR small[6];
        FormatArg arg = TextArg(L"a long text");
        // The size counts the terminating zero, so a buffer of 6 holds 5 characters. The return
        // value is the length after the cut.
        EXPECT_EQ(FormatCheckedText(small, 6, L"%s!", "s", &arg, 1), 5);
        EXPECT_STREQ(small, L"a lon");
        WCHAR bad[16];
        EXPECT_TRUE(TextFitsSignature(L"%d%% of %s", "is", bad));
        // The first %d fits the integer and the second meets a text, so bad receives that second
        // conversion.
        EXPECT_FALSE(TextFitsSignature(L"%d of %d", "is", bad));
        EXPECT_STREQ(bad, L"%d");
    });
}

}  // namespace

#include "config/StringNumbers.h"
#include "emulator/Checks.h"

namespace {

// The shipped language file, against the code's table of string numbers.
struct ShippedLanguageFileTest : ConfigFixture {};

TEST_F(ShippedLanguageFileTest, EveryStringNumberIsThereInEveryLanguageAndFitsItsArguments) {
    // Read in binary mode, since any translation of line ends would damage the UTF-16 bytes.
    std::ifstream in(MORVIK_LNG_PATH, std::ios::binary);
    ASSERT_TRUE(in) << MORVIK_LNG_PATH;
    std::stringstream bytes;
    bytes << in.rdbuf();
    ASSERT_TRUE(sim::storage::WriteWholeFile(device, kLanguagePath, bytes.str()));
    // A translation that is missing shows the English text, which the loader
    // cannot tell from a translation; check-lng's comparison of the languages can.
    for (const emu::TranslationGap& gap : emu::FindTranslationGaps(bytes.str())) ADD_FAILURE() << emu::GapText(gap);
    AsService([&] {
        WCHAR error[LANGUAGE_ERROR_CHARS] = {};
        ASSERT_EQ(LoadLanguageList(kLanguagePath, error), 1) << sim::Narrow(error);
        ASSERT_EQ(LanguageCount(), 5);
        EXPECT_EQ(LanguageAt(0)->id, 1033) << "English comes first";
        for (int l = 0; l < LanguageCount(); ++l) {
            WORD language = LanguageAt(l)->id;
            // GetString answers for the language loaded last, so each language is loaded before
            // its strings are looked at.
            ASSERT_EQ(LoadLanguageStrings(language), 1);
            for (unsigned i = 0; i < StringNumberCount(); ++i) {
                const StringNumberInfo* info = StringNumberAt(i);
                const WCHAR* text = GetString(info->number);
                // Rebuilds what GetString shows for a number without a section, such as #1031.550.
                // The comparison with a wstring is by content, not by address.
                std::wstring fallback = L"#" + std::to_wstring(language) + L"." + std::to_wstring(info->number);
                EXPECT_NE(text, fallback) << "string " << info->number << " is missing in " << language;
                WCHAR bad[16] = {};
                // A text that is shown as it stands may contain any percent sign, so only its
                // presence is checked.
                if (info->arguments == NOT_A_FORMAT) continue;
                EXPECT_TRUE(TextFitsSignature(text, info->arguments, bad))
                    << "string " << info->number << " of " << language << ": " << sim::Narrow(bad);
            }
        }
        FreeLanguageStrings();
    });
}

TEST(CheckedFormatReal, RealNumbersAreWrittenAsTheDevicesLibraryWould) {
    // The tie -3.25 must become -3.3, rounded away from zero, where rounding half to even would
    // give -3.2. A trailing bar makes the padding visible, and a precision of 9 is not accepted,
    // so that conversion stays as text.
    struct Case {
        const wchar_t* text;
        double value;
        const wchar_t* expected;
    } cases[] = {
        {L"%.2f MB", 12.345, L"12.35 MB"},   {L"%1.2f/", 0.004, L"0.00/"}, {L"%.1f", -3.25, L"-3.3"},
        {L"%6.1f|", 2.0, L"   2.0|"},       {L"%-6.1f|", 2.0, L"2.0   |"}, {L"%06.1f", -2.0, L"-002.0"},
        {L"%f", 1.5, L"1.500000"},          {L"%.9f", 1.5, L"%.9f"},
    };
    sim::Device device;
    ASSERT_TRUE(device.Boot("minimal", TestDeviceFolder("checked-real")));
    device.Call([&] {
        for (const Case& c : cases) {
            FormatArg arg = RealArg(c.value);
            WCHAR out[64];
            FormatCheckedText(out, 64, c.text, "f", &arg, 1);
            EXPECT_STREQ(out, c.expected) << sim::Narrow(c.text);
        }
    });
}

}  // namespace
