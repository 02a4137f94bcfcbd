#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "emulator/Checks.h"
#include "sim/Journal.h"

namespace {

std::string WriteHostFile(const std::string& name, const std::string& bytes) {
    std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct Edit {
    int section;           // the section of the line
    std::string from, to;  // one line of the language source, and what it becomes
};

// The shipped language source with some of its lines changed, encoded as the
// build encodes it.
std::string ShippedLanguageFileWith(const std::vector<Edit>& edits) {
    std::string source = ReadHostFile(std::string(MORVIK_SOURCE_DIR) + "/resources/Morvik.lng.txt");
    for (const Edit& edit : edits) {
        size_t section = source.find("\n:" + std::to_string(edit.section) + "\n");
        size_t at = section == std::string::npos ? section : source.find("\n" + edit.from + "\n", section);
        size_t next = section == std::string::npos ? section : source.find("\n:", section + 1);
        EXPECT_TRUE(at != std::string::npos && at <= next) << edit.section << ": " << edit.from;
        if (at != std::string::npos) source.replace(at + 1, edit.from.size(), edit.to);
    }
    std::string bytes("\xFF\xFE", 2);
    for (wchar_t c : sim::Widen(source)) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>((c >> 8) & 0xFF);
    }
    return bytes;
}

TEST(Checks, TheExitCodeSaysWhetherTheFileIsGood) {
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
    testing::internal::CaptureStdout();
    for (const Case& c : cases) {
        std::string path = WriteHostFile(c.config ? "check.cfg" : "check.lng", c.bytes);
        int code = c.config ? emu::CheckConfigFile(path) : emu::CheckLanguageFile(path);
        EXPECT_EQ(code, c.code) << c.bytes.substr(0, 40);
    }
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("caption: Error reading Config"), std::string::npos) << printed;
    EXPECT_NE(printed.find("text:    \\Program Files\\Morvik\\Morvik.cfg(1): Too many actions"), std::string::npos);
    EXPECT_NE(printed.find("invalid unicode signature"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Every language, string 550: no section, though the programs use this number"),
              std::string::npos);
    EXPECT_NE(printed.find("Language 1031, string 106: conversions \"%d\" where language 1033 has \"%04X\""),
              std::string::npos)
        << printed;
    EXPECT_EQ(emu::CheckConfigFile(::testing::TempDir() + "absent.cfg"), 1);
}

// Each case changes lines of the shipped texts, which have no gap, and lists
// every gap the change makes: the string number, the language and what is wrong.
TEST(TranslationGaps, AreFoundPerStringAndLanguage) {
    struct Gap {
        unsigned number, language;
        std::string problem;
    };
    const std::string missing = "no text";
    const std::string conversions = "conversions";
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
        std::string listed;
        for (const emu::TranslationGap& gap : found) listed += emu::GapText(gap) + "\n";
        ASSERT_EQ(found.size(), c.gaps.size()) << listed;
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].number, c.gaps[i].number) << listed;
            EXPECT_EQ(found[i].language, c.gaps[i].language) << listed;
            EXPECT_NE(found[i].problem.find(c.gaps[i].problem), std::string::npos) << listed;
        }
    }
}

}  // namespace
