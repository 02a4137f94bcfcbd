// Putting a new configuration file in place of the old one: whatever fails,
// and wherever the power goes, the reader finds a whole file, the old or the
// new, and the writer says written only when the new one is in place.
#include "ConfigFixture.h"
#include "ConfigRecords.h"
#include "config/ConfigReader.h"
#include "config/ConfigWriter.h"
#include "storage/StorageState.h"

namespace {

using Builder = void (*)(ButtonConfig*);

// The old record for the power-cut case that begins without an earlier one: what the reader gives
// there must match a reset record. It has the Builder signature so that ReadBack can take it just
// as it takes BuildOld.
void BuildNothing(ButtonConfig* config) { ResetConfig(config); }

// The slot's code is left alone: FormatConfiguration gives a program slot its Exec id, and
// ReadBack formats its records for that reason.
void StartProgram(ActionSlot* slot, const wchar_t* path, const wchar_t* args) {
    slot->kind = Program;
    AttachProgram(slot, path, args);
}

// Two records that differ everywhere: in a setting, the buttons, the menu and the exceptions.
void BuildOld(ButtonConfig* config) {
    ResetConfig(config);
    config->Options = 1;
    config->keyCount = 1;
    config->keys[0].keyCode = 0x0073;
    StartProgram(&config->keys[0].slots[0], L"\\Windows\\old.exe", L"one");
    config->tmExceptions[0] = CopyText(L"Old window");
}

void BuildNew(ButtonConfig* config) {
    BuildOld(config);
    config->Options = 2;
    StartProgram(&config->keys[0].slots[0], L"\\Windows\\new.exe", L"two");
    config->keys[0].slots[3].kind = Keystroke;
    // The code must not be 0, or Kept would take the keystroke for an empty slot and it would drop
    // out of the comparison.
    config->keys[0].slots[3].code = 0x2043;
    config->keyCount = 2;
    config->keys[1].keyCode = 0x40C1;
    StartProgram(&config->keys[1].slots[1], L"\\Program Files\\App\\app.exe", NULL);
    // The same program as on the first button, so two slots share one start. Difference lines up
    // only the used menu entries, so the index 2 need not survive the file.
    StartProgram(&config->MenuActions[2], L"\\Windows\\new.exe", L"two");
    for (int t = 0; t < 3; ++t) {
        if (config->tmExceptions[t] != NULL) LocalFree(config->tmExceptions[t]);
        config->tmExceptions[t] = CopyText((L"New window " + std::to_wstring(t)).c_str());
    }
}

struct ConfigReplaceTest : ConfigFixture {
    std::string oldText, newText;

    void SetUp() override {
        ConfigFixture::SetUp();
        oldText = Format(BuildOld);
        newText = Format(BuildNew);
    }

    // Gives the text a record has in the file, for comparing byte by byte. The ASSERT leaves only
    // the lambda, so after a failure there Format still returns, with an empty text.
    std::string Format(Builder build) {
        std::string text;
        AsService([&] {
            ScopedConfig scoped;
            build(&scoped.config);
            std::vector<char> buffer(CONFIG_TEXT_BYTES);
            int length = FormatConfiguration(&scoped.config, buffer.data(), CONFIG_TEXT_BYTES, nullptr);
            ASSERT_GT(length, 0);
            text.assign(buffer.data(), static_cast<size_t>(length));
        });
        return text;
    }

    ConfigWriteResult WriteNew() {
        // Starting from CONFIG_WRITTEN exposes a writer that returns false but gives no reason:
        // written and result then disagree in the check below.
        ConfigWriteResult result = CONFIG_WRITTEN;
        AsService([&] {
            ScopedConfig scoped;
            BuildNew(&scoped.config);
            bool written = WriteConfiguration(&scoped.config, &result);
            EXPECT_EQ(written, result == CONFIG_WRITTEN);
        });
        return result;
    }

    // Which record the reader gives now: the old one, the new one or neither.
    struct Found {
        bool oldRecord = false, newRecord = false;
        std::string difference;  // from the new record
    };
    Found ReadBack(Builder old) {
        Found found;
        AnswerTheReadersMessage();
        AsService([&] {
            ScopedConfig read, before, after;
            ReadConfiguration(&read.config);
            old(&before.config);
            BuildNew(&after.config);
            // The ids as the written files carry them.
            std::vector<char> scratch(CONFIG_TEXT_BYTES);
            // Run for what it does to the records, not for the text: scratch is overwritten by the
            // second call and not read. Without it program slots would keep codes that are not
            // Exec ids, and Difference would report them.
            FormatConfiguration(&before.config, scratch.data(), CONFIG_TEXT_BYTES, nullptr);
            FormatConfiguration(&after.config, scratch.data(), CONFIG_TEXT_BYTES, nullptr);
            found.oldRecord = config_records::Difference(read.config, before.config).empty();
            found.difference = config_records::Difference(read.config, after.config);
            found.newRecord = found.difference.empty();
        });
        return found;
    }

    void ExpectOnlyTheNewFileLeft() {
        EXPECT_EQ(ReadConfigFile(), newText);
        EXPECT_FALSE(Exists(kNewPath));
        EXPECT_FALSE(Exists(kOldPath));
    }
};

TEST_F(ConfigReplaceTest, AFailureAnywhereLeavesTheOldFileAndIsReported) {
    struct Case {
        const char* call;
        const wchar_t* subject;
        ConfigWriteResult result;
    } cases[] = {
        {"CreateFileW", kNewPath, CONFIG_NOT_CREATED},
        {"WriteFile", kNewPath, CONFIG_NOT_WRITTEN},
        {"FlushFileBuffers", kNewPath, CONFIG_NOT_WRITTEN},
        {"DeleteFileW", kOldPath, CONFIG_NOT_WRITTEN},  // a stale old file that will not go
        {"MoveFileW", kConfigPath, CONFIG_NOT_WRITTEN},  // moving the old file aside
        {"MoveFileW", kNewPath, CONFIG_NOT_WRITTEN},     // the new one into its place: the old one comes back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + sim::Narrow(c.subject));
        StartFrom(oldText);
        // The stale file says Options 9, where the old record has 1 and the new one 2, so a reader
        // that picked it up would match neither.
        sim::storage::WriteWholeFile(device, kOldPath, "Options 0009\r\n");
        device.faults.Clear();
        device.faults.Add(c.call, sim::Narrow(c.subject));
        EXPECT_EQ(WriteNew(), c.result);
        // The fault must be gone before the reading back and the second write, which are to find
        // the store working.
        device.faults.Clear();
        EXPECT_EQ(ReadConfigFile(), oldText);
        EXPECT_FALSE(Exists(kNewPath)) << "the side file is removed";
        EXPECT_TRUE(ReadBack(BuildOld).oldRecord);
        EXPECT_EQ(WriteNew(), CONFIG_WRITTEN) << "the next write goes through";
        ExpectOnlyTheNewFileLeft();
    }
    EXPECT_TRUE(NoMessageShown());
}

TEST_F(ConfigReplaceTest, AnOldFileThatWillNotGoAfterTheNewOneIsInPlaceIsNeverRead) {
    StartFrom(oldText);
    // Here the delete fails once the new file is in place, so the write still counts as written,
    // unlike the DeleteFileW case of the test above.
    device.faults.Add("DeleteFileW", sim::Narrow(kOldPath), 1);
    EXPECT_EQ(WriteNew(), CONFIG_WRITTEN);
    EXPECT_EQ(ReadConfigFile(), newText);
    EXPECT_EQ(ReadConfigFile(kOldPath), oldText);
    EXPECT_TRUE(ReadBack(BuildOld).newRecord);
    // The leftover of the first write must not stop the next one, which also clears it away.
    EXPECT_EQ(WriteNew(), CONFIG_WRITTEN);
    ExpectOnlyTheNewFileLeft();
}

TEST_F(ConfigReplaceTest, AReadOnlyFileIsNotReplaced) {
    StartFrom(oldText);
    AsService([&] { ASSERT_TRUE(SetFileAttributesW(kConfigPath, FILE_ATTRIBUTE_READONLY)); });
    EXPECT_EQ(WriteNew(), CONFIG_NOT_CREATED);
    EXPECT_EQ(ReadConfigFile(), oldText);
    EXPECT_FALSE(Exists(kNewPath));
}

TEST_F(ConfigReplaceTest, AFullStoreKeepsTheOldFile) {
    // The new text goes beside the old file, so the store needs room for all of it.
    struct Case {
        size_t free;
        ConfigWriteResult result;
    } cases[] = {{0, CONFIG_NOT_WRITTEN}, {newText.size() / 2, CONFIG_NOT_WRITTEN},
                 {newText.size() - 1, CONFIG_NOT_WRITTEN}, {newText.size(), CONFIG_WRITTEN}};
    for (const Case& c : cases) {
        SCOPED_TRACE("free " + std::to_string(c.free));
        StartFrom(oldText);
        // Set after StartFrom, so that the old file is already stored when the free bytes are
        // fixed. With n bytes of new text, n - 1 free must fail and n must do: the writer may not
        // need room beyond the text itself.
        ASSERT_TRUE(sim::storage::SetFreeBytes(device, kConfigPath, c.free));
        EXPECT_EQ(WriteNew(), c.result);
        EXPECT_EQ(ReadConfigFile(), c.result == CONFIG_WRITTEN ? newText : oldText);
        EXPECT_FALSE(Exists(kNewPath));
        // Makes room for the StartFrom of the next case, which has to store the old text again.
        ASSERT_TRUE(sim::storage::SetFreeBytes(device, kConfigPath, 1 << 20));
    }
}

TEST_F(ConfigReplaceTest, APowerCutAtAnyByteLeavesTheOldRecordOrTheNew) {
    struct Case {
        const char* name;
        std::string old;
        Builder oldRecord;
    } cases[] = {{"over an old file", oldText, BuildOld}, {"the first file", "", BuildNothing}};
    for (const Case& c : cases) {
        StartFrom(c.old);
        uint64_t before = device.faults.BytesReached();
        ASSERT_EQ(WriteNew(), CONFIG_WRITTEN);
        // An undisturbed write measures how far the counter moves. The check below wants more than
        // the length of the text, so that the cuts also fall on steps other than writing the text.
        uint64_t total = device.faults.BytesReached() - before;
        ASSERT_GT(total, newText.size());
        // Both ends count: 0 loses the power before the first byte, total only after the last. A
        // total of 500 would give 501 runs, each from a fresh start.
        for (uint64_t cut = 0; cut <= total; ++cut) {
            SCOPED_TRACE(std::string(c.name) + ", power lost after " + std::to_string(cut) + " of " +
                         std::to_string(total) + " bytes");
            StartFrom(c.old);
            device.faults.CutPowerAfter(cut);
            bool written = WriteNew() == CONFIG_WRITTEN;
            device.faults.RestorePower();
            Found found = ReadBack(c.oldRecord);
            EXPECT_TRUE(found.oldRecord || found.newRecord) << "a mix or the defaults: " << found.difference;
            EXPECT_EQ(written, found.newRecord) << "written is said only when the new file is read";
            EXPECT_EQ(WriteNew(), CONFIG_WRITTEN) << "the next write puts things right";
            ExpectOnlyTheNewFileLeft();
        }
    }
    EXPECT_TRUE(NoMessageShown());
}

}  // namespace
