/*
 * Tests the checks that run on files of the host: the exit code and printed text for a
 * configuration or language file, the search for translation gaps, and the warnings about what the
 * device ignores. Most tests are tables of small inputs, passed directly as bytes or written to a
 * temporary file and checked while the output is captured. The translation tests start from the
 * shipped language source, change single lines and encode the result, so each reported gap comes
 * from a known edit. One test feeds the warnings with the writer's own output, which must cause
 * none.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "config/ButtonConfig.h"
#include "config/ConfigWriter.h"
#include "emulator/Checks.h"
#include "emulator/ConfigWarnings.h"
#include "sim/Device.h"
#include "sim/Journal.h"
#include "TestDeviceFolder.h"

namespace {

// The stream is a temporary that closes at the end of its statement, so the file is complete when
// the path is returned. Binary mode keeps NUL bytes and CR LF as given, and a later case with the
// same name replaces the file.
std::string WriteHostFile(const std::string& name, const std::string& bytes) {
    std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// A file that cannot be opened yields an empty string, not a failure.
std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct Edit {
    int section;           // the section of the line
    // Without the line end, which the edit leaves in place. An empty replacement therefore leaves
    // a blank line, and the lines after it keep their numbers.
    std::string from, to;  // one line of the language source, and what it becomes
};

// The shipped language source with some of its lines changed, encoded as the
// build encodes it.
std::string ShippedLanguageFileWith(const std::vector<Edit>& edits) {
    std::string source = ReadHostFile(std::string(MORVIK_SOURCE_DIR) + "/resources/Morvik.lng.txt");
    for (const Edit& edit : edits) {
        // The newlines on both sides make the whole line match, so :55 is not found in :552. The
        // search needs plain LF line ends.
        size_t section = source.find("\n:" + std::to_string(edit.section) + "\n");
        // Starts at the newline before the section header, so the header itself can be the line to
        // change, as when :552 becomes :9552.
        size_t at = section == std::string::npos ? section : source.find("\n" + edit.from + "\n", section);
        // Starts one character further on so as not to find the same header again. For the last
        // section this gives npos, which every position found is below.
        size_t next = section == std::string::npos ? section : source.find("\n:", section + 1);
        // Reports an edit whose line is not in its section. Without this, an outdated edit could
        // change nothing, or a line of another section, unnoticed.
        EXPECT_TRUE(at != std::string::npos && at <= next) << edit.section << ": " << edit.from;
        // Skips the leading newline of the match and replaces only the text of the line. Each edit
        // works on the result of the one before.
        if (at != std::string::npos) source.replace(at + 1, edit.from.size(), edit.to);
    }
    // The explicit length and the byte pairs, low byte first, give the UTF-16 form that the
    // language checks take.
    std::string bytes("\xFF\xFE", 2);
    for (wchar_t c : sim::Widen(source)) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>((c >> 8) & 0xFF);
    }
    return bytes;
}

TEST(Checks, TheExitCodeSaysWhetherTheFileIsGood) {
    // The binary cases give their length, because a literal with NUL bytes would otherwise end at
    // the first one. The 18-byte literal is split before the 1, since "\01" would be read as a
    // single octal escape.
    struct Case {
        bool config;
        std::string bytes;
        int code;
    } cases[] = {
        {true, "Options 0006\r\nKey 0073 A0007\r\n", 0},
        {true, "Key 0073 A0007 B0001\r\n", 1},
        {false, std::string("\xFF\xFE:\0\n\0", 6), 1},  // a section 0 that lists no language
        // Loads, but holds none of the strings the programs use.
        {false, std::string("\xFF\xFE:\0\n\0" "1\0" ":\0\"\0x\0\"\0\n\0", 18), 1},
        {false, std::string(":0\n1033: \"x\"\n"), 1},  // no byte-order mark
        {false, ShippedLanguageFileWith({}), 0},
        {false, ShippedLanguageFileWith({{106, "1031: \"Taste %04X\"", "1031: \"Taste %d\""}}), 1},
    };
    // One capture spans the whole table, so the pieces looked for below may come from any of its
    // cases.
    testing::internal::CaptureStdout();
    for (const Case& c : cases) {
        std::string path = WriteHostFile(c.config ? "check.cfg" : "check.lng", c.bytes);
        int code = c.config ? emu::CheckConfigFile(path) : emu::CheckLanguageFile(path);
        EXPECT_EQ(code, c.code) << c.bytes.substr(0, 40);
    }
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("caption: Error reading Config"), std::string::npos) << printed;
    // The message names the path on the device, not that of the host file that was checked.
    EXPECT_NE(printed.find("text:    \\Program Files\\Morvik\\Morvik.cfg(1): Too many actions"), std::string::npos);
    EXPECT_NE(printed.find("invalid unicode signature"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Every language, string 550: no section, though the programs use this number"),
              std::string::npos);
    EXPECT_NE(printed.find("Language 1031, string 106: conversions \"%d\" where language 1033 has \"%04X\""),
              std::string::npos)
        << printed;
    // An absent file must fail as well. This call comes after the capture has ended, so only its
    // exit code is checked.
    EXPECT_EQ(emu::CheckConfigFile(::testing::TempDir() + "absent.cfg"), 1);
}

// Each case changes lines of the shipped texts, which have no gap, and lists
// every gap the change makes: the string number, the language and what is wrong.
TEST(TranslationGaps, AreFoundPerStringAndLanguage) {
    struct Gap {
        unsigned number, language;
        // Only a piece of the reported text, so a case may give the full wording or just the word
        // that tells the kind of gap.
        std::string problem;
    };
    const std::string missing = "no text";
    const std::string conversions = "conversions";
    // The language listed first is the reference. A change in another language is reported once,
    // while a change in 1033 is reported for each of the other four. A translation under the
    // unlisted id 1301 makes two gaps: 1031 has lost its text, and 1301 is unknown. A section that
    // is missing altogether is one gap for every language, and the unused number it was renamed to
    // adds none.
    struct Case {
        const char* what;
        std::vector<Edit> edits;
        std::vector<Gap> gaps;
    } cases[] = {
        {"none", {}, {}},
        {"a translation missing",
         {{551, "1031: \"Morvik-Fehler\"", ""}, {711, "1049: \"Полная, %d%%\"", ""}},
         {{551, 1031, missing}, {711, 1049, missing}}},
        {"a language that section 0 does not list: the translation under a wrong id",
         {{552, "1031: \"Programm kann nicht gestartet werden:\\n\"", "1301: \"Programm kann nicht gestartet werden:\\n\""}},
         {{552, 1031, missing}, {552, 1301, "section 0 does not list"}}},
        {"a whole section missing", {{552, ":552", ":9552"}}, {{552, emu::kEveryLanguage, "no section"}}},
        {"conversions reordered in one language",
         {{413, "1031: \"%s (Taste %04X):\\n\"", "1031: \"Taste %04X (%s):\\n\""}},
         {{413, 1031, "conversions \"%04X %s\" where language 1033 has \"%s %04X\""}}},
        {"a conversion missing, and one that differs only in precision",
         {{106, "1036: \"Touche %04X\"", "1036: \"Touche\""}, {570, "3082: \"%.2f MB\"", "3082: \"%.1f MB\""}},
         {{106, 1036, "conversions none where language 1033 has \"%04X\""},
          {570, 3082, "conversions \"%.1f\" where language 1033 has \"%.2f\""}}},
        {"the first language differs from all the others: each of them is named",
         {{106, "1033: \"Button %04X\"", "1033: \"Button %X\""}},
         {{106, 1031, conversions}, {106, 1036, conversions}, {106, 3082, conversions}, {106, 1049, conversions}}},
        {"%% is text, and a text shown as it stands is no format",
         {{711, "1031: \"Voll, %d%%\"", "1031: \"%d%% voll\""},
          {711, "1036: \"Pleine, %d%%\"", "1036: \"Pleine, %d\""},
          {551, "1031: \"Morvik-Fehler\"", "1031: \"Morvik-Fehler %d\""}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<emu::TranslationGap> found = emu::FindTranslationGaps(ShippedLanguageFileWith(c.edits));
        // Collects all gaps found, so that a failed check shows the whole list and not just the
        // first difference.
        std::string listed;
        for (const emu::TranslationGap& gap : found) listed += emu::GapText(gap) + "\n";
        // Fatal for the test, because the loop below indexes both lists by the same i. The order
        // of the gaps is checked too.
        ASSERT_EQ(found.size(), c.gaps.size()) << listed;
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].number, c.gaps[i].number) << listed;
            EXPECT_EQ(found[i].language, c.gaps[i].language) << listed;
            EXPECT_NE(found[i].problem.find(c.gaps[i].problem), std::string::npos) << listed;
        }
    }
}

}  // namespace

namespace {

// Only a regular file is checked: a folder, a device or a FIFO is refused with
// a message (a folder read as an empty file, /dev/zero without end, and a
// FIFO waited for a writer).
TEST(Checks, OnlyARegularFileIsChecked) {
    std::string folder = TestDeviceFolder("checks");
    // A FIFO left by an earlier run would make mkfifo fail, so the folder is emptied first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string fifo = folder + "/fifo";
    // Nothing ever opens this FIFO for writing, so a check that opened it for reading in the usual
    // way would wait forever and hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string message;
    } cases[] = {
        {folder, "is a folder, not a file"},
        {"/dev/zero", "is a device, not a regular file"},
        {fifo, "is a FIFO, not a regular file"},
        {folder + "/absent.cfg", "does not exist"},
    };
    for (const Case& c : cases)
        for (bool config : {true, false}) {
            testing::internal::CaptureStderr();
            testing::internal::CaptureStdout();
            int code = config ? emu::CheckConfigFile(c.path) : emu::CheckLanguageFile(c.path);
            std::string printed = testing::internal::GetCapturedStdout();
            std::string error = testing::internal::GetCapturedStderr();
            EXPECT_EQ(code, 1) << c.path;
            // The whole error output is compared, so neither check may add a second message or
            // word the refusal in its own way.
            EXPECT_EQ(error, "morvik-emu: cannot read " + c.path + ": it " + c.message + "\n");
            EXPECT_EQ(printed, "") << "nothing is said about a file that was not read";
        }
}

struct Warned {
    std::string bytes;
    // The size of the whole file, which may exceed what bytes holds. The table below gives 0 where
    // it is simply the size of bytes.
    uint64_t size;
    std::vector<std::string> expected;  // each warning, in order, as a piece of its text
};

void ExpectWarnings(const char* what, const Warned& c) {
    std::vector<std::string> warnings = emu::ConfigFileWarnings(c.bytes, c.size);
    std::string listed;
    for (const std::string& warning : warnings) listed += warning + "\n";
    // Fatal, because the loop below indexes both lists, but it leaves only this helper, so the
    // caller goes on with its next case.
    ASSERT_EQ(warnings.size(), c.expected.size()) << what << ":\n" << listed;
    for (size_t i = 0; i < warnings.size(); ++i)
        EXPECT_NE(warnings[i].find(c.expected[i]), std::string::npos) << what << ":\n" << listed;
}

TEST(ConfigWarnings, SayWhatTheDeviceSilentlyMakesOfTheFile) {
    // Twelve characters stand before the p's, so the 250th character is the 238th p and the cut
    // falls among them. That is why the rest is quoted as starting with ppppp.
    std::string line300 = "Exec 0001 \"\\" + std::string(290, 'p') + "\" Key";
    std::string longFile = "Options 0006\r\n";
    while (longFile.size() <= 32766) longFile += "; a comment that pads the file out\r\n";
    struct Case {
        const char* what;
        Warned warned;
    } cases[] = {
        {"a good file", {"Options 0006\r\n; comment\r\n  Key 0073 A0007 ; end\r\nTemp0C 0000\r\n", 0, {}}},
        {"keywords it does not know, on the device's line numbers",
         {"Options 0006\r\nOptoins 0006\r\n\r\nkye 0073\rMenuActons A0001\nFlavour 0001\n", 0,
          {"line 2: 'Optoins' is no keyword the device knows: it ignores the line (did you mean Options?)",
           "line 4: 'kye' is no keyword the device knows: it ignores the line (did you mean Key?)",
           "line 4: 'MenuActons' is no keyword the device knows: it ignores the line (did you mean MenuActions?)",
           "line 5: 'Flavour' is no keyword the device knows: it ignores the line"}}},
        {"a NUL byte",
         {std::string("Options 0006\r\nKey 0073 A0007") + '\0' + "\r\nKey 0074 A0007\r\n", 0,
          {"line 2: a NUL byte (byte 29 of the file): the device reads the file only up to it"}}},
        {"UTF-16 with its byte-order mark",
         {std::string("\xFF\xFEO\0p\0t\0i\0o\0n\0s\0", 16), 0,
          {"the file is UTF-16 text (it starts with a UTF-16 byte-order mark): the device reads 8-bit text"}}},
        {"UTF-16 without it",
         {std::string("K\0e\0y\0 \0" "0\0" "0\0" "7\0" "3\0", 16), 0,
          {"the file is UTF-16 text: the device reads 8-bit text (Windows-1252) and stops at the first NUL byte"}}},
        {"a line longer than the device reads at once",
         {line300 + "\r\nOptions 0006\r\n", 0,
          {"line 1: longer than 250 characters: the device reads the rest, from 'ppppp"}}},
        {"a file longer than the device reads",
         {longFile, 40000, {"the file is 40000 bytes long: the device reads only its first 32766, to line 911"}}},
    };
    // Copies each case, because a size of 0 is filled in before the check.
    for (Case c : cases) {
        if (c.warned.size == 0) c.warned.size = c.warned.bytes.size();
        ExpectWarnings(c.what, c.warned);
    }
}

TEST(ConfigWarnings, AKeywordResemblesTheOneItMisspells) {
    // Swapped, missing or extra letters still lead to the keyword, and case does not matter. An
    // empty keyword means that nothing is close enough: Opts is too far from Options.
    struct Case {
        const char* word;
        const char* keyword;
    } cases[] = {
        {"Optoins", "Options"}, {"optoins", "Options"}, {"Opts", ""},         {"Kye", "Key"},
        {"Ky", "Key"},          {"Exce", "Exec"},       {"Temp1000C", "Temp100C"}, {"TMExeption", "TMException"},
        {"Colour", ""},         {"Flavour", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(emu::ResemblingKeyword(c.word), c.keyword) << c.word;
}

// Whatever the writer writes, the device knows every keyword of: no warning.
TEST(ConfigWarnings, NoneForWhatTheWriterWrites) {
    sim::Device device;
    ASSERT_TRUE(device.Boot("minimal", TestDeviceFolder("checks")));
    std::string text;
    device.Call([&] {
        // Not a ScopedConfig, so FreeConfig has to be called before the lambda ends. The text is
        // copied into a string that outlives the call.
        ButtonConfig config = {};
        ResetConfig(&config);
        config.keyCount = 1;
        config.keys[0].keyCode = 0x73;
        config.keys[0].slots[0].kind = BuiltIn;
        config.keys[0].slots[0].code = 7;
        AttachProgram(&config.keys[0].slots[1], L"\\Windows\\notes.exe", L"-new");
        config.keys[0].slots[1].kind = Program;
        config.tmExceptions[0] = CopyText(L"Phone");
        std::vector<char> buffer(CONFIG_TEXT_BYTES);
        int length = FormatConfiguration(&config, buffer.data(), CONFIG_TEXT_BYTES, nullptr);
        // A length of 0 or less leaves the text empty, which the keyword check below turns into a
        // failure.
        if (length > 0) text.assign(buffer.data(), static_cast<size_t>(length));
        FreeConfig(&config);
    });
    // Makes sure the text contains these kinds of line. An empty or partial text would cause no
    // warnings either, and the last check would then prove little.
    for (const char* keyword : {"Key ", "Exec ", "MenuActions ", "TMException ", "Options ", "TempScale "})
        ASSERT_NE(text.find(keyword), std::string::npos) << keyword << " in\n" << text;
    EXPECT_EQ(emu::ConfigFileWarnings(text, text.size()), std::vector<std::string>{}) << text;
}

// check-config prints the warnings before the device's reading, whose exit
// code they leave as it is.
TEST(Checks, WarningsDoNotChangeTheExitCode) {
    // Both cases misspell the same keyword. Only the second also has an action too many on its Key
    // line, and that alone makes the exit code 1.
    struct Case {
        std::string bytes;
        int code;
        const char* warning;
    } cases[] = {
        {"Optoins 0006\r\nKey 0073 A0007\r\n", 0, "line 1: 'Optoins' is no keyword"},
        {"Optoins 0006\r\nKey 0073 A0007 B0001\r\n", 1, "line 1: 'Optoins' is no keyword"},
    };
    for (const Case& c : cases) {
        std::string path = WriteHostFile("warned.cfg", c.bytes);
        testing::internal::CaptureStdout();
        EXPECT_EQ(emu::CheckConfigFile(path), c.code);
        std::string printed = testing::internal::GetCapturedStdout();
        size_t warning = printed.find(std::string("Warnings: what the device silently makes of the file:\n  ") +
                                      c.warning);
        // Position 0 means that the warnings come before anything else that is printed.
        EXPECT_EQ(warning, 0u) << printed;
        // The record is printed even when the file has an error and the exit code is 1.
        EXPECT_NE(printed.find("The record it goes on with:"), std::string::npos) << printed;
    }
}

}  // namespace
