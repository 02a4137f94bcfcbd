/*
 * Exercises the device's registry calls: storing and querying values, creating and deleting keys,
 * access rights, enumeration, injected faults and the text file that keeps everything across a
 * restart. The fixture seeds a few keys through the profile, and the tests then work on them
 * through handles inside Call. Text crosses these calls as UTF-16LE bytes, so sizes are in bytes
 * and normally include the terminator. Sizes are also passed both ways: the caller gives the room
 * it has and gets back the size used or needed, so they must be set again before each reuse.
 */
#include "StorageFixture.h"
#include "storage/StorageState.h"

namespace {

struct RegistryTest : StorageFixture {
    // Value lines belong to the key line above them, so their order matters; @ stands for the
    // key's unnamed value.
    void Adjust(sim::Profile& p) override {
        p.AddLine("registry", "[HKEY_LOCAL_MACHINE\\System\\State]");
        p.AddLine("registry", "\"Lock\"=dword:00000002");
        p.AddLine("registry", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shell\\Keys\\40C1]");
        p.AddLine("registry", "@=sz:\"\\Windows\\calendar.exe\"");
        p.AddLine("registry", "\"Name\"=sz:\"Calendar\"");
    }
    // Opens the key under HKEY_LOCAL_MACHINE, making it if needed, and leaves closing it to the
    // caller. It uses EXPECT because ASSERT cannot be used in a function that returns a value;
    // after a failure the test goes on with the handle it got. The default access of 0 still
    // permits setting and querying, as the tests below rely on.
    HKEY Create(const wchar_t* path, REGSAM access = 0, DWORD* disposition = nullptr) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, access, nullptr, &key, disposition),
                  ERROR_SUCCESS);
        return key;
    }
};

// A non-ASCII text with a character outside the 16-bit range (a surrogate pair).
const wchar_t kText[] = {L'G', L'r', 0xFC, 0xDF, L'e', L' ', 0x20AC, L' ', 0xD834, 0xDD1E, 0};

// Writes one value of each of four types, opens the key again by another spelling and reads them
// back. The bytes must come back unchanged with their types, and the log must show the text in
// readable form.
TEST_F(RegistryTest, ValuesRoundTripAsDeviceBytesAndTextIsLittleEndianUtf16) {
    std::vector<BYTE> sz, binary, multi;
    DWORD number = 0, types[4] = {};
    Call([&] {
        HKEY key = Create(L"Software\\Morvik");
        DWORD value = 0xCAFE0001;
        BYTE blob[] = {0, 1, 0xFF};
        const wchar_t list[] = {L'a', 0, 0xE9, L'b', 0, 0};
        ASSERT_EQ(RegSetValueExW(key, L"Number", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4), ERROR_SUCCESS);
        // The device's WCHAR is 16 bits: the bytes a program passes are UTF-16LE.
        std::vector<BYTE> text = {'G', 0, 'r', 0, 0xFC, 0, 0xDF, 0, 'e', 0, ' ', 0, 0xAC, 0x20, ' ', 0,
                                  0x34, 0xD8, 0x1E, 0xDD, 0, 0};
        ASSERT_EQ(RegSetValueExW(key, L"Text", 0, REG_SZ, text.data(), static_cast<DWORD>(text.size())), ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, L"Blob", 0, REG_BINARY, blob, 3), ERROR_SUCCESS);
        std::vector<BYTE> listBytes;
        // Splits each character into its low and high byte. The list has six units, "a", 0, "éb",
        // 0 and a closing 0, which makes the 12 bytes passed below.
        for (wchar_t c : list) {
            listBytes.push_back(static_cast<BYTE>(c & 0xFF));
            listBytes.push_back(static_cast<BYTE>(c >> 8));
        }
        ASSERT_EQ(RegSetValueExW(key, L"List", 0, REG_MULTI_SZ, listBytes.data(), 12), ERROR_SUCCESS);
        RegCloseKey(key);

        // A leading backslash and different letter case still name the same key.
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"\\SOFTWARE\\morvik", 0, KEY_READ, &key), ERROR_SUCCESS);
        DWORD size = sizeof number;
        RegQueryValueExW(key, L"number", nullptr, &types[0], reinterpret_cast<BYTE*>(&number), &size);
        // Reads a value in two steps: a query without a buffer gives type and size, then a second
        // one fills a buffer of just that size. A failing ASSERT leaves only this helper.
        auto read = [&](const wchar_t* name, DWORD* type, std::vector<BYTE>* out) {
            DWORD needed = 0;
            ASSERT_EQ(RegQueryValueExW(key, name, nullptr, type, nullptr, &needed), ERROR_SUCCESS);
            out->resize(needed);
            ASSERT_EQ(RegQueryValueExW(key, name, nullptr, nullptr, out->data(), &needed), ERROR_SUCCESS);
        };
        read(L"Text", &types[1], &sz);
        read(L"Blob", &types[2], &binary);
        read(L"List", &types[3], &multi);
        RegCloseKey(key);
    });
    EXPECT_EQ(number, 0xCAFE0001u);
    // 22 bytes are 11 units with the terminator. The explicit length of 11 keeps that terminator
    // in the expected string, and the surrogate pair counts as two units.
    EXPECT_EQ(sim::storage::FromUtf16(sz.data(), sz.size()), std::wstring(kText, 11));
    EXPECT_EQ(binary, (std::vector<BYTE>{0, 1, 0xFF}));
    EXPECT_EQ(multi.size(), 12u);
    EXPECT_EQ(types[0], REG_DWORD);
    EXPECT_EQ(types[1], REG_SZ);
    EXPECT_EQ(types[2], REG_BINARY);
    EXPECT_EQ(types[3], REG_MULTI_SZ);
    // The log uses the spelling a key was first made with: SOFTWARE comes from the profile, though
    // the program wrote Software.
    EXPECT_TRUE(Logged(R"(test.exe reg-set key="HKEY_LOCAL_MACHINE\SOFTWARE\Morvik" value="Number" type=REG_DWORD data=0xCAFE0001)"));
    EXPECT_TRUE(Logged("value=\"Text\" type=REG_SZ data=\"Grüße € 𝄞\""));
    EXPECT_TRUE(Logged(R"(value="List" type=REG_MULTI_SZ data="a","éb")"));
    EXPECT_TRUE(Logged(R"(value="Blob" type=REG_BINARY data=hex:00,01,ff)"));
}

// Asks for the same value with no buffer, one that is too short and one that just fits, and then
// for a value that does not exist.
TEST_F(RegistryTest, QueriesAnswerSizesAndRefuseShortBuffers) {
    struct Result {
        LONG code;
        DWORD size;
    } none{}, small{}, missing{}, exact{};
    Call([&] {
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Shell\\Keys\\40C1", 0, 0, &key),
                  ERROR_SUCCESS);
        BYTE buffer[64];
        none.size = 0;
        none.code = RegQueryValueExW(key, L"Name", nullptr, nullptr, nullptr, &none.size);
        // Four bytes cannot hold the value. The call returns ERROR_MORE_DATA and puts the 18 bytes
        // needed into size, so a caller can allocate and try again.
        small.size = 4;
        small.code = RegQueryValueExW(key, L"Name", nullptr, nullptr, buffer, &small.size);
        // Exactly enough, eight letters and the terminator at two bytes each, must not count as
        // too short.
        exact.size = 18;
        exact.code = RegQueryValueExW(key, L"Name", nullptr, nullptr, buffer, &exact.size);
        missing.size = sizeof buffer;
        missing.code = RegQueryValueExW(key, L"Absent", nullptr, nullptr, buffer, &missing.size);
        RegCloseKey(key);
    });
    EXPECT_EQ(none.code, ERROR_SUCCESS);
    EXPECT_EQ(none.size, 18u);  // "Calendar" and its terminator in UTF-16
    EXPECT_EQ(small.code, ERROR_MORE_DATA);
    EXPECT_EQ(small.size, 18u);
    EXPECT_EQ(exact.code, ERROR_SUCCESS);
    EXPECT_EQ(missing.code, ERROR_FILE_NOT_FOUND);
}

// Creating makes each missing key on the path, and the log has a line for Comm as well as for the
// full path. Opening makes nothing: Adapter2 stays missing although Comm exists.
TEST_F(RegistryTest, CreatingMakesTheMissingKeysAndSaysWhetherItDid) {
    DWORD first = 0, second = 0;
    LONG openMissing = 0;
    Call([&] {
        HKEY key = Create(L"\\Comm\\Adapter1\\Parms", 0, &first);
        RegCloseKey(key);
        // The same path in other letter case and without the leading backslash must open the
        // existing key, not make a second one.
        key = Create(L"COMM\\adapter1\\PARMS", 0, &second);
        RegCloseKey(key);
        HKEY other = nullptr;
        openMissing = RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Comm\\Adapter2", 0, 0, &other);
    });
    EXPECT_EQ(first, REG_CREATED_NEW_KEY);
    EXPECT_EQ(second, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(openMissing, ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(Logged(R"(test.exe reg-create-key key="HKEY_LOCAL_MACHINE\Comm")"));
    EXPECT_TRUE(Logged(R"(test.exe reg-create-key key="HKEY_LOCAL_MACHINE\Comm\Adapter1\Parms")"));
    EXPECT_TRUE(device->Leaks().empty());
}

// KEY_READ covers querying and enumerating, KEY_SET_VALUE covers setting and deleting values, and
// neither covers the other's calls. KEY_ALL_ACCESS covers all four.
TEST_F(RegistryTest, AKeyOpenedWithLimitedRightsRefusesWhatTheyDoNotCover) {
    struct Case {
        REGSAM access;
        LONG set, query, enumerate, deleteValue;
    } cases[] = {
        {KEY_READ, ERROR_ACCESS_DENIED, ERROR_SUCCESS, ERROR_SUCCESS, ERROR_ACCESS_DENIED},
        {KEY_SET_VALUE, ERROR_SUCCESS, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED, ERROR_SUCCESS},
        {KEY_ALL_ACCESS, ERROR_SUCCESS, ERROR_SUCCESS, ERROR_SUCCESS, ERROR_SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "access " << std::hex << c.access);
        // No row expects -1, so a call that was never reached shows up as a mismatch.
        LONG set = -1, query = -1, enumerate = -1, deleteValue = -1;
        Call([&] {
            // Each case starts with the value present, so that only the rights decide.
            HKEY key = Create(L"System");
            DWORD value = 1, size = 4;
            RegSetValueExW(key, L"Probe", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4);
            RegCloseKey(key);
            ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"System", 0, c.access, &key), ERROR_SUCCESS);
            set = RegSetValueExW(key, L"Probe", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4);
            query = RegQueryValueExW(key, L"Probe", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
            WCHAR name[32];
            DWORD nameSize = 32;
            // Index 0 exists because the profile puts State under System; a refusal can therefore
            // only come from the rights.
            enumerate = RegEnumKeyExW(key, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
            // Comes last, because the query needs the value to be present.
            deleteValue = RegDeleteValueW(key, L"Probe");
            RegCloseKey(key);
        });
        EXPECT_EQ(set, c.set);
        EXPECT_EQ(query, c.query);
        EXPECT_EQ(enumerate, c.enumerate);
        EXPECT_EQ(deleteValue, c.deleteValue);
    }
}

TEST_F(RegistryTest, EnumerationListsKeysAndValuesInOrderUntilNoMoreItems) {
    std::vector<std::string> keys, values;
    LONG shortName = 0, end = 0;
    Call([&] {
        HKEY key = Create(L"Software\\List");
        // Makes a subkey and a value of each name. The names are not in alphabetical order, so the
        // expected lists show that enumeration keeps the order of creation.
        for (const wchar_t* name : {L"One", L"Two", L"Three"}) {
            HKEY child = nullptr;
            RegCreateKeyExW(key, name, 0, nullptr, 0, 0, nullptr, &child, nullptr);
            RegSetValueExW(key, name, 0, REG_BINARY, reinterpret_cast<const BYTE*>("x"), 1);
            RegCloseKey(child);
        }
        WCHAR name[8];
        // The size is given in characters and comes back as the length of the name, so each round
        // sets it to 8 again. Otherwise the room after "One" would be too small for "Three".
        DWORD size = 8;
        for (DWORD i = 0; RegEnumKeyExW(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
             ++i, size = 8)
            keys.push_back(sim::Narrow(name));
        BYTE data[4];
        DWORD dataSize = 4;
        size = 8;
        for (DWORD i = 0; RegEnumValueW(key, i, name, &size, nullptr, nullptr, data, &dataSize) == ERROR_SUCCESS;
             ++i, size = 8, dataSize = 4)
            values.push_back(sim::Narrow(name));
        // Index 2 is "Three", which does not fit into three characters, so the answer is
        // ERROR_MORE_DATA.
        size = 3;
        shortName = RegEnumKeyExW(key, 2, name, &size, nullptr, nullptr, nullptr, nullptr);
        size = 8;
        // Three values have the indexes 0 to 2, so 3 is the first one past the end.
        end = RegEnumValueW(key, 3, name, &size, nullptr, nullptr, nullptr, nullptr);
        RegCloseKey(key);
    });
    EXPECT_EQ(keys, (std::vector<std::string>{"One", "Two", "Three"}));
    EXPECT_EQ(values, keys);
    EXPECT_EQ(shortName, ERROR_MORE_DATA);
    EXPECT_EQ(end, ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryTest, DeletingAKeyTakesItsSubkeysAndStalesTheirOpenHandles) {
    LONG stale = 0, reopened = 0, missing = 0;
    Call([&] {
        // Kept open across the deletion to see what becomes of a handle whose key is gone. Making
        // B also makes Tree and A, so with C the deleted key has three keys below it, the count
        // the log reports.
        HKEY deep = Create(L"Software\\Tree\\A\\B");
        RegCloseKey(Create(L"Software\\Tree\\C"));
        ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\tree"), ERROR_SUCCESS);
        DWORD value = 1;
        // The stale handle answers ERROR_KEY_DELETED; it does not bring the key back.
        stale = RegSetValueExW(deep, L"V", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4);
        // A stale handle can and must still be closed, or the leak check at the end would find it.
        EXPECT_EQ(RegCloseKey(deep), ERROR_SUCCESS);
        HKEY key = nullptr;
        reopened = RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Tree\\A", 0, 0, &key);
        missing = RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"Software\\Tree");
    });
    EXPECT_EQ(stale, ERROR_KEY_DELETED);
    EXPECT_EQ(reopened, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing, ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(Logged(R"(test.exe reg-delete-key key="HKEY_LOCAL_MACHINE\SOFTWARE\Tree" subkeys=3)"));
    EXPECT_EQ(HostText("registry.txt").find("Tree"), std::string::npos);
    EXPECT_TRUE(device->Leaks().empty());
}

// Writes values, checks the text file they are kept in, edits that file while no device exists,
// and starts a new device from it. Both the edits and the untouched values must then be readable
// through the calls.
TEST_F(RegistryTest, TheRegistryPersistsAsReadableTextAndLoadsWhatAPersonEdited) {
    Call([&] {
        HKEY key = Create(L"Software\\Morvik");
        std::vector<BYTE> text;
        // The loop stops at the terminator, so its two zero bytes are added after it.
        for (const wchar_t* c = kText; *c; ++c) {
            text.push_back(static_cast<BYTE>(*c & 0xFF));
            text.push_back(static_cast<BYTE>(*c >> 8));
        }
        text.push_back(0);
        text.push_back(0);
        RegSetValueExW(key, L"Greeting", 0, REG_SZ, text.data(), static_cast<DWORD>(text.size()));
        // Text without a terminator cannot be written in the quoted form without losing that fact,
        // so the file holds it as hex(1) with its four raw bytes.
        RegSetValueExW(key, L"NoEnd", 0, REG_SZ, text.data(), 4);  // "Gr" without its terminator
        RegCloseKey(key);
    });
    std::string file = HostText("registry.txt");
    // Header and values are searched for as one string with their line breaks, which also proves
    // that the values stand directly below their key.
    for (const char* line : {"[HKEY_LOCAL_MACHINE\\System\\State]\n\"Lock\"=dword:00000002\n",
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shell\\Keys\\40C1]\n"
                             "@=sz:\"\\Windows\\calendar.exe\"\n\"Name\"=sz:\"Calendar\"\n",
                             "\"Greeting\"=sz:\"Grüße € 𝄞\"\n", "\"NoEnd\"=hex(1):47,00,72,00\n"})
        EXPECT_NE(file.find(line), std::string::npos) << line << "\nin\n" << file;

    // A person edits the file while the device is off.
    size_t lock = file.find("dword:00000002");
    // Old and new text are both 14 characters long, so only the number changes.
    file.replace(lock, 14, "dword:00000000");
    file += "[HKEY_CURRENT_USER\\ControlPanel\\Volume]\n\"Key\"=dword:00000065\n";
    // The device goes away first, so the edit is made to a file that no running device is using.
    device.reset();
    {
        // The block closes the stream, so the text is fully written before the restart reads it.
        std::ofstream out(folder + "/registry.txt", std::ios::binary | std::ios::trunc);
        out << file;
    }
    Reboot();
    DWORD lockValue = 9, volume = 0, size = 4;
    std::vector<BYTE> greeting(64), noEnd(8);
    DWORD greetingSize = 64, noEndSize = 8;
    Call([&] {
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"\\System\\State", 0, 0, &key), ERROR_SUCCESS);
        RegQueryValueExW(key, L"Lock", nullptr, nullptr, reinterpret_cast<BYTE*>(&lockValue), &size);
        RegCloseKey(key);
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"ControlPanel\\Volume", 0, 0, &key), ERROR_SUCCESS);
        // The query before may have changed size, so it is set again for the next value.
        size = 4;
        RegQueryValueExW(key, L"Key", nullptr, nullptr, reinterpret_cast<BYTE*>(&volume), &size);
        RegCloseKey(key);
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Morvik", 0, 0, &key), ERROR_SUCCESS);
        RegQueryValueExW(key, L"Greeting", nullptr, nullptr, greeting.data(), &greetingSize);
        RegQueryValueExW(key, L"NoEnd", nullptr, nullptr, noEnd.data(), &noEndSize);
        RegCloseKey(key);
    });
    EXPECT_EQ(lockValue, 0u);
    EXPECT_EQ(volume, 0x65u);
    // greetingSize now holds the bytes returned, not the 64 offered, so only the value itself is
    // converted.
    EXPECT_EQ(sim::storage::FromUtf16(greeting.data(), greetingSize), std::wstring(kText, 11));
    // Still four bytes: neither saving nor loading added a terminator.
    EXPECT_EQ(noEndSize, 4u);
}

// Two fault rules, one without a count for creating a key and one that applies once for setting a
// value, and then a root the device does not model.
TEST_F(RegistryTest, FaultsAndUnmodelledRootsFailTheCall) {
    device->faults.Add("RegCreateKeyExW", "HKEY_LOCAL_MACHINE\\Software\\Blocked");
    // Matched by the path of the key behind the handle, since the call passes only a handle and a
    // value name. The count of 1 lets the second attempt through.
    device->faults.Add("RegSetValueExW", "HKEY_LOCAL_MACHINE\\System\\State", 1);
    LONG created = 0, set = 0, classes = 0, blockedOpen = 0;
    Call([&] {
        HKEY key = nullptr;
        created = RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"\\Software\\Blocked", 0, nullptr, 0, 0, nullptr, &key, nullptr);
        // The failed creation must not have left the key behind.
        blockedOpen = RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Blocked", 0, 0, &key);
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"System\\State", 0, 0, &key), ERROR_SUCCESS);
        DWORD value = 2;
        set = RegSetValueExW(key, L"Lock", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4);
        EXPECT_EQ(RegSetValueExW(key, L"Lock", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4), ERROR_SUCCESS);
        RegCloseKey(key);
        // The exact code is left open; what counts is that the call fails and that the device
        // records it as one unmodelled use.
        classes = RegOpenKeyExW(HKEY_CLASSES_ROOT, L".txt", 0, 0, &key);
    });
    EXPECT_EQ(created, ERROR_ACCESS_DENIED);
    EXPECT_EQ(blockedOpen, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(set, ERROR_ACCESS_DENIED);
    EXPECT_NE(classes, ERROR_SUCCESS);
    EXPECT_EQ(device->Unmodelled(), 1);
}

}  // namespace
