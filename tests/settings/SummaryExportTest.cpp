// The settings summary: the file's text for settings of every kind, checked
// against committed files in English and German, the conditions of its
// parts, the description of a button, and the message after the export,
// also when the file could not be written.
#include "SettingsFixture.h"

#include <cstdlib>
#include <filesystem>

#include "settings/ButtonDescription.h"
#include "settings/SummaryExport.h"

namespace {

constexpr const wchar_t* kSummaryPath = L"\\My Documents\\Morvik Settings Summary.txt";

// Settings with every kind of slot: built-in, program (with and without
// arguments, a listed shortcut, none chosen), the button's own key, a
// keystroke of the list, an unknown keystroke, an application button under a
// fixed and under an editable name, an inert slot; a disabled button, the End
// and volume lines, exceptions and every option.
const char kEveryKind[] =
    "Language %s\r\n"
    "Options 001F\r\n"
    "VOptions 0007\r\n"
    "ChargeSensor 0002\r\n"
    "CriticalCharge 0014\r\n"
    "Exec 0001 \\Windows\\calc.exe -x\r\n"
    "Exec 0002 \"\\Windows\\Start Menu\\Programs\\Notes.lnk\"\r\n"
    "Exec 0003 \"\"\r\n"
    "Key 0073 A0007 K0073 a0000 E0001\r\n"
    "Key 0075\r\n"
    "Key 0076 K1234\r\n"
    "Key 40C1 K40C5 E0002\r\n"
    "Key 1234 C0005 K000D A0019 K40C1\r\n"
    "Key 0026 E0003\r\n"
    "TMException Calendar\r\n"
    "TMException Inbox\r\n";

struct SummaryExportTest : SettingsFixture {
    void SetUp() override {
        SettingsFixture::SetUp();
        // The person named application button 5 when they chose it for a gesture.
        SetNumber(ButtonKey(0x40C5), L"MorvikFlags", 0);
        SetText(ButtonKey(0x40C5), L"Name", L"Camera");
    }
    void WriteEveryKind(const char* language) {
        char text[sizeof kEveryKind + 8];
        std::snprintf(text, sizeof text, kEveryKind, language);
        WriteConfig(text);
    }

    // Exports with the lists built from the configuration; before, adjust may change them.
    bool Export(const std::function<void()>& adjust = {}) {
        bool written = false;
        device.AnswerMessageBox(IDOK);
        WithLists([&] {
            if (adjust) adjust();
            written = ExportSummary();
        });
        return written;
    }
    // The file as text: UTF-16LE after its byte-order mark, given as UTF-8.
    std::string SummaryText() {
        std::string bytes;
        if (!sim::storage::ReadWholeFile(device, kSummaryPath, &bytes)) return "(no file)";
        if (bytes.size() < 2 || bytes.compare(0, 2, "\xFF\xFE") != 0) return "(no byte-order mark)";
        return sim::Narrow(
            sim::storage::FromUtf16(reinterpret_cast<const uint8_t*>(bytes.data()) + 2, bytes.size() - 2));
    }
    // The committed expected file; MORVIK_UPDATE_EXPECTED=1 writes the actual text in its place.
    ::testing::AssertionResult MatchesExpected(const std::string& actual, const std::string& name) {
        std::string path = std::string(MORVIK_SOURCE_DIR) + "/tests/settings/expected/" + name;
        const char* update = std::getenv("MORVIK_UPDATE_EXPECTED");
        if (update != nullptr && std::string(update) == "1") std::ofstream(path, std::ios::binary) << actual;
        std::ifstream in(path, std::ios::binary);
        std::stringstream expected;
        expected << in.rdbuf();
        if (expected.str() == actual) return ::testing::AssertionSuccess();
        std::string written = ::testing::TempDir() + name;
        std::ofstream(written, std::ios::binary) << actual;
        return ::testing::AssertionFailure() << "the summary differs from " << path << "; it is in " << written;
    }
    // Whether the program's message box line holds the fragment.
    ::testing::AssertionResult MessageShows(const std::string& fragment) {
        size_t line = Find("MorvikSettings.exe message-box");
        if (line == std::string::npos) return ::testing::AssertionFailure() << "no message box";
        if (device.journal.Line(line).find(fragment) != std::string::npos) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << device.journal.Line(line);
    }
};

TEST_F(SummaryExportTest, SettingsOfEveryKindInEnglish) {
    WriteEveryKind("0409");
    // Talk is taken over with no gesture set: only its heading and an empty line.
    EXPECT_TRUE(Export([] { ButtonList()->modes[FindButton(0x0072)] = ModeActions; }));
    EXPECT_TRUE(MatchesExpected(SummaryText(), "summary-en.txt"));
}

struct GermanSummaryTest : SummaryExportTest {
    void AdjustProfile(sim::Profile& profile) override { profile.Set("locale", "lcid", "1031"); }
};

TEST_F(GermanSummaryTest, SettingsOfEveryKindInGermanWithTheDevicesGermanDate) {
    WriteEveryKind("0407");
    EXPECT_TRUE(Export([] { ButtonList()->modes[FindButton(0x0072)] = ModeActions; }));
    EXPECT_TRUE(MatchesExpected(SummaryText(), "summary-de.txt"));
    EXPECT_TRUE(MessageShows("text=\"Die Übersicht wurde gespeichert als\\n\\My Documents\\Morvik Settings "
                                 "Summary.txt\""));
}

TEST_F(SummaryExportTest, WithNoButtonTakenOverTheHeaderIsFollowedByTheExceptions) {
    WriteConfig("Options 0000\r\nVOptions 0000\r\n");
    EXPECT_TRUE(Export());
    EXPECT_EQ(SummaryText(),
              "Morvik settings summary\n"
              "Written on 6/2/2008 at 8:30 AM\n\n"
              "Buttons taken over:\n\n"
              "Task manager exceptions:\n\n"
              "Other settings:\n"
              "Charge sensor: Standard\n"
              "Critical charge: 0 percent\n" +
                  std::string(10, '\n'));
    EXPECT_TRUE(MessageShows("caption=\"Settings summary\" text=\"The summary was saved as\\n\\My "
                                 "Documents\\Morvik Settings Summary.txt\" flags=0x00040000"));
}

TEST_F(SummaryExportTest, TheOtherSettingsNameTheChosenTextsAndOnlyTheOptionsThatAreOn) {
    struct Case {
        const char* config;
        const char* settings;
    } cases[] = {
        {"ChargeSensor 0002\r\nCriticalCharge 0014\r\nVOptions 0000\r\nOptions 0010\r\n",
         "Charge sensor: Charging when full\nCritical charge: 20 percent\n"},
        {"ChargeSensor 0001\r\nCriticalCharge 000A\r\nVOptions 0002\r\nOptions 0002\r\n",
         "Charge sensor: Level flags only\nCritical charge: 10 percent\nVolume keys:\n - Normal in phone program\n"
         "Show notices\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        WriteConfig(c.config);
        EXPECT_TRUE(Export());
        std::string text = SummaryText();
        size_t part = text.find("Other settings:\n");
        ASSERT_NE(part, std::string::npos) << text;
        EXPECT_EQ(text.substr(part), "Other settings:\n" + std::string(c.settings) + std::string(10, '\n'));
    }
}

TEST_F(SummaryExportTest, AButtonDescriptionByItsMode) {
    WriteEveryKind("0409");
    WithLists([] {
        WCHAR text[DESCRIPTION_CHARS];
        DescribeButton(FindButton(0x0028), text);
        EXPECT_STREQ(text, L"Left to the system. Tap here to assign actions.");
        DescribeButton(FindButton(0x0075), text);
        EXPECT_STREQ(text, L"Taken over, does nothing.\n\n");
        ButtonList()->modes[FindButton(0x0075)] = 7;
        DescribeButton(FindButton(0x0075), text);
        EXPECT_STREQ(text, L"Unknown mode.\n\n");
        // Without the option, the End key has no first line.
        SettingsConfig()->Options = 0;
        DescribeButton(FindButton(0x0073), text);
        EXPECT_STREQ(text, L"Single press: Task manager\nDouble press: Its own key\nHold: \"calc -x\"\n\n");
        wcscpy(text, L"untouched");
        DescribeButton(-1, text);
        EXPECT_STREQ(text, L"");
        DescribeButton(ButtonCount(), text);
        EXPECT_STREQ(text, L"");
    });
}

TEST_F(SummaryExportTest, LongProgramTextsAreWrittenWholeAndNothingOverflows) {
    WriteConfig("Key 0073\r\n");
    WithLists([] {
        // A path and arguments at the reader's limit, the arguments ending in a character of two units.
        std::wstring path = L"\\" + std::wstring(MAX_PATH - 6, L'p') + L".exe";
        std::wstring args = std::wstring(MAX_PATH - 3, L'a') + L"\xD83D\xDCF7";
        int end = FindButton(0x0073);
        ButtonList()->modes[end] = ModeActions;
        for (int s = 0; s < SLOT_COUNT; ++s) {
            ActionSlot* slot = &SettingsConfig()->keys[end].slots[s];
            slot->kind = Program;
            AttachProgram(slot, path.c_str(), args.c_str());
        }
        std::wstring action = L"\"" + path + L" " + args + L"\"";
        WCHAR text[ACTION_TEXT_CHARS];
        DescribeAction(0x0073, &SettingsConfig()->keys[end].slots[0], text);
        EXPECT_EQ(std::wstring(text), action);
        WCHAR description[DESCRIPTION_CHARS];
        DescribeButton(end, description);
        EXPECT_EQ(std::wstring(description), L"Hangs up calls first\nSingle press: " + action + L"\nDouble press: " +
                                                 action + L"\nTriple press: " + action + L"\nHold: " + action +
                                                 L"\n\n");
    });
}

TEST_F(SummaryExportTest, AFileThatCannotBeCreatedIsReportedAsNotSaved) {
    WriteEveryKind("0409");
    device.faults.Add("CreateFileW", sim::Narrow(kSummaryPath));
    EXPECT_FALSE(Export());
    EXPECT_EQ(SummaryText(), "(no file)");
    EXPECT_TRUE(MessageShows("caption=\"Settings summary\" text=\"The summary could not be saved as\\n\\My "
                                 "Documents\\Morvik Settings Summary.txt\" flags=0x00040030"));
}

TEST_F(SummaryExportTest, AFileCutShortByAFailedWriteIsRemovedAndReportedAsNotSaved) {
    WriteEveryKind("0409");
    device.faults.Add("WriteFile", sim::Narrow(kSummaryPath));
    EXPECT_FALSE(Export());
    EXPECT_EQ(SummaryText(), "(no file)");
    EXPECT_TRUE(MessageShows("text=\"The summary could not be saved as"));
}

TEST_F(SummaryExportTest, WhenTheShellNamesNoDocumentsFolderTheUsualOneIsTaken) {
    WriteConfig("");
    device.faults.Add("SHGetSpecialFolderPath", "\\My Documents");
    EXPECT_TRUE(Export());
    EXPECT_NE(SummaryText().find("Morvik settings summary"), std::string::npos);
}

}  // namespace
