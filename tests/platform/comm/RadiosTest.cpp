// The power manager's network adapters, the radio library's device list,
// dial-up connections and the connection manager, as programs call them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/device/DeviceFixture.h"

namespace {

// The power manager's name for the adapter is its class GUID, a backslash and the adapter's own
// name; the device's host-side methods take the last part alone.
const std::wstring kAdapter = L"{98C5250D-C29A-4985-AE5F-AFE5367E5006}\\TIACXWLN1";

// The phone profile supplies what these tests rely on: the TIACXWLN1 adapter, the GPRS entry and
// the radio library.
struct RadiosTest : ::testing::Test, DeviceFixture {
    void SetUp() override { BootProfile("ppc-phone-wm5"); }
};

// The rows try the exact name, the same name in lower case, an unknown adapter under the right
// GUID, the adapter without its GUID, and a state past the end. States run from D0 to D4, so 5 is
// the first invalid one.
TEST_F(RadiosTest, ThePowerManagerAnswersAndSwitchesOnlyTheAdaptersItKnows) {
    struct Case {
        const wchar_t* name;
        DWORD flags;
        int state;
        DWORD result;
        int after;  // the adapter's state afterwards
    } cases[] = {
        {L"{98C5250D-C29A-4985-AE5F-AFE5367E5006}\\TIACXWLN1", POWER_NAME, 0, ERROR_SUCCESS, 0},
        {L"{98c5250d-c29a-4985-ae5f-afe5367e5006}\\tiacxwln1", POWER_NAME, 1, ERROR_SUCCESS, 1},
        {L"{98C5250D-C29A-4985-AE5F-AFE5367E5006}\\TNETWLN1", POWER_NAME, 0, ERROR_FILE_NOT_FOUND, 4},
        {L"TIACXWLN1", POWER_NAME, 0, ERROR_FILE_NOT_FOUND, 4},
        {L"{98C5250D-C29A-4985-AE5F-AFE5367E5006}\\TIACXWLN1", POWER_NAME, 5, ERROR_INVALID_PARAMETER, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sim::Narrow(c.name) + " D" + std::to_string(c.state));
        // Every row starts from D4, so an adapter still at 4 proves that a refused call changed
        // nothing, and "was=D4" holds for the granted ones.
        device.SetAdapterPower(L"TIACXWLN1", 4);
        size_t from = device.journal.Size();
        DWORD set = 0, get = 0;
        CEDEVICE_POWER_STATE now = PwrDeviceUnspecified;
        device.Call([&] {
            set = SetDevicePower(const_cast<wchar_t*>(c.name), c.flags, static_cast<CEDEVICE_POWER_STATE>(c.state));
            get = GetDevicePower(const_cast<wchar_t*>(c.name), c.flags, &now);
        });
        EXPECT_EQ(set, c.result);
        EXPECT_EQ(device.AdapterPower(L"TIACXWLN1"), c.after);
        // The request is journaled whether it is granted or refused.
        EXPECT_TRUE(Logged("power-set device=" + sim::Quote(std::wstring(c.name)), from)) << device.journal.Text(from);
        // The row with the invalid state takes neither branch: its name is good, so the get says
        // nothing about the refused set.
        if (c.result == ERROR_SUCCESS) {
            EXPECT_EQ(get, ERROR_SUCCESS);
            EXPECT_EQ(now, c.after);
            EXPECT_TRUE(Logged("was=D4 result=0", from));
        } else if (c.result == ERROR_FILE_NOT_FOUND) {
            EXPECT_EQ(get, ERROR_FILE_NOT_FOUND);
        }
    }
    EXPECT_EQ(device.Unmodelled(), 0);
}

// Follows the adapter from D4, its state after boot, to D0 by way of a notification, and then
// until it no longer answers.
TEST_F(RadiosTest, ANotifiedStateIsGrantedAndAnAdapterThatStopsAnsweringIsGone) {
    DWORD notify = 0, afterRemoval = 0;
    CEDEVICE_POWER_STATE state = PwrDeviceUnspecified;
    device.Call([&] {
        notify = DevicePowerNotify(const_cast<wchar_t*>(kAdapter.c_str()), D0, POWER_NAME);
        GetDevicePower(const_cast<wchar_t*>(kAdapter.c_str()), POWER_NAME, &state);
    });
    EXPECT_EQ(notify, ERROR_SUCCESS);
    EXPECT_EQ(state, D0);
    EXPECT_TRUE(Logged("power-notify device=" + sim::Quote(kAdapter) + " state=D0 was=D4 result=0"));
    // -1 stands for an adapter that is gone. Programs then get the same error as for a name that
    // never existed.
    device.SetAdapterPower(L"TIACXWLN1", -1);
    device.Call([&] { afterRemoval = GetDevicePower(const_cast<wchar_t*>(kAdapter.c_str()), POWER_NAME, &state); });
    EXPECT_EQ(afterRemoval, ERROR_FILE_NOT_FOUND);
    // Naming a device by its class GUID is a way the stand-in does not offer.
    device.Call([&] { GetDevicePower(const_cast<wchar_t*>(kAdapter.c_str()), 0, &state); });
    // The flags were 0 instead of POWER_NAME. The device counts such a request as unmodelled, so
    // exactly one is expected here, where other tests demand none.
    EXPECT_EQ(device.Unmodelled(), 1);
}

// With two connections open, room for one record fails as a whole: the count is 0 and the size
// comes back as two records, which is what a retry needs. A wrong record size is refused before
// either output is touched, so 99 and the sixteen records' size remain.
TEST_F(RadiosTest, EnumeratingConnectionsKeepsToTheRecordSizeAndTheBuffer) {
    device.OpenConnection(L"GPRS Internet");
    device.OpenConnection(L"A dial-up entry longer than twenty");
    struct Case {
        const char* what;
        DWORD recordSize;
        DWORD records;  // room in the buffer
        DWORD result;
        DWORD count;
        DWORD bytes;  // *bufferSize afterwards
    } cases[] = {
        {"room for both", sizeof(RASCONN), 2, ERROR_SUCCESS, 2, 2 * sizeof(RASCONN)},
        {"room for sixteen", sizeof(RASCONN), 16, ERROR_SUCCESS, 2, 2 * sizeof(RASCONN)},
        {"room for one", sizeof(RASCONN), 1, ERROR_BUFFER_TOO_SMALL, 0, 2 * sizeof(RASCONN)},
        {"a wrong record size", sizeof(RASCONN) - 4, 16, ERROR_INVALID_SIZE, 99, 16 * sizeof(RASCONN)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RASCONN records[16];
        // Filled with non-zero bytes, so a name written without its terminator would not compare
        // equal by luck.
        std::memset(records, 0xCC, sizeof records);
        DWORD bytes = c.records * sizeof(RASCONN), count = 99, result = 0;
        // The first record alone carries the size, and it has to be set after the fill, which
        // would overwrite it.
        records[0].dwSize = c.recordSize;
        device.Call([&] { result = RasEnumConnections(records, &bytes, &count); });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(bytes, c.bytes);
        if (result == ERROR_SUCCESS) {
            EXPECT_EQ(std::wstring(records[0].szEntryName), L"GPRS Internet");
            EXPECT_EQ(std::wstring(records[1].szEntryName), L"A dial-up entry long") << "cut to 20 characters";
            EXPECT_NE(records[0].hrasconn, records[1].hrasconn);
        }
    }
}

// All three results start at 1, which is neither expected code, so a lambda that returns early at
// its ASSERT cannot pass.
TEST_F(RadiosTest, HangingUpEndsTheConnectionOnceAndAStrangeHandleFails) {
    device.OpenConnection(L"GPRS Internet");
    DWORD first = 1, second = 1, strange = 1;
    device.Call([&] {
        RASCONN record;
        record.dwSize = sizeof(RASCONN);
        DWORD bytes = sizeof record, count = 0;
        ASSERT_EQ(RasEnumConnections(&record, &bytes, &count), 0u);
        first = RasHangUp(record.hrasconn);
        // The same handle again: the first hang-up ended the connection, so its handle is now as
        // invalid as a made-up one.
        second = RasHangUp(record.hrasconn);
        strange = RasHangUp(reinterpret_cast<HRASCONN>(static_cast<uintptr_t>(0x1234)));
    });
    EXPECT_EQ(first, ERROR_SUCCESS);
    EXPECT_EQ(second, static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(strange, static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_TRUE(device.Connections().empty());
    EXPECT_TRUE(Logged("test.exe ras-hang-up entry=\"GPRS Internet\" connection=0x00D00000 result=0"))
        << device.journal.Text();
}

// The record layout that programs read the radio library's list with.
struct Record {
    // The library fills these records itself, so the order and width of the fields are a contract;
    // moving one would make the test read another field's data.
    const wchar_t* name;
    const wchar_t* displayName;
    DWORD state;
    DWORD savedState;
    DWORD type;
    // Null in the last record, which ends the walk over the list.
    Record* next;
};
// Ordinal casts the exports to these types unchecked, so arguments and calling convention have to
// agree with the library.
typedef HRESULT(WINAPI* ListFn)(Record**, DWORD);
typedef HRESULT(WINAPI* ChangeFn)(Record*, DWORD, DWORD);
typedef HRESULT(WINAPI* FreeFn)(Record*);

// MAKEINTRESOURCEW packs the number into the pointer argument, where the lookup takes a small
// value as an ordinal and not as a string's address.
template <class Fn>
Fn Ordinal(HMODULE library, int ordinal) {
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddressW(library, MAKEINTRESOURCEW(ordinal))));
}

TEST_F(RadiosTest, TheRadioLibraryListsSwitchesAndTakesBackItsDevices) {
    std::vector<std::wstring> names;
    std::vector<DWORD> types, states;
    HRESULT switched = -1, foreign = -1, freed = -1;
    device.Call([&] {
        HMODULE library = LoadLibraryW(L"ossvcs.dll");
        ASSERT_NE(library, nullptr);
        auto list = Ordinal<ListFn>(library, 276);
        auto change = Ordinal<ChangeFn>(library, 273);
        auto release = Ordinal<FreeFn>(library, 280);
        ASSERT_TRUE(list && change && release);
        Record* head = nullptr;
        ASSERT_EQ(list(&head, 0), S_OK);
        for (Record* r = head; r != nullptr; r = r->next) {
            names.push_back(r->name);
            types.push_back(r->type);
            states.push_back(r->state);
        }
        head->state = 0;  // the program's copy: changes nothing on the device
        // The arguments after the record are the new state and the save flag, as the journal line
        // "state=0 was=1 save=1" shows. Head is "Phone", so this switches "Phone Data".
        switched = change(head->next, 0, 1);
        // Carries the name and type of a real device but did not come from the list. The refusal
        // shows that a matching name is not enough.
        Record stranger{L"Phone", L"Phone", 1, 1, 2, nullptr};
        foreign = change(&stranger, 0, 1);
        // Handing back the head returns the whole list, after which the device holds none. The
        // records must not be read any more, which is why the names were copied out above.
        freed = release(head);
        FreeLibrary(library);
    });
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Phone", L"Phone Data"}));
    EXPECT_EQ(types, (std::vector<DWORD>{2, 2}));
    EXPECT_EQ(states, (std::vector<DWORD>{1, 1}));
    EXPECT_EQ(switched, S_OK);
    EXPECT_EQ(foreign, E_INVALIDARG);
    EXPECT_EQ(freed, S_OK);
    EXPECT_EQ(device.RadioDeviceState(L"Phone"), 1);
    EXPECT_EQ(device.RadioDeviceState(L"Phone Data"), 0);
    EXPECT_EQ(device.HeldRadioLists(), 0);
    EXPECT_TRUE(Logged("test.exe radio-set name=\"Phone Data\" type=2 state=0 was=1 save=1 result=0x00000000"))
        << device.journal.Text();
    // The stranger's host address never reaches the journal.
    EXPECT_TRUE(Logged("test.exe radio-set record=pointer state=0 save=1 result=0x80070057")) << device.journal.Text();
}

// Two requests for one network share a single dialled connection, and both requests vanish when
// the process that made them ends.
TEST_F(RadiosTest, AnInternetRequestDialsOnceAndHoldsWhileItsProcessRuns) {
    struct Result {
        HRESULT mapped = -1, first = -1, second = -1, unknown = -1;
        HANDLE handle = nullptr;
    } r;
    bool done = false;
    DWORD requester = device.Start(L"\\Windows\\calendar.exe");  // any process that stays
    ASSERT_NE(requester, 0u);
    sim::Process* process = device.FindProcess(requester);
    // The thread runs inside the requester, so the requests belong to a process that outlives
    // these calls and that the test can end when it chooses.
    device.CreateThreadIn(*process, [&]() -> DWORD {
        CONNMGR_CONNECTIONINFO info;
        std::memset(&info, 0, sizeof info);
        info.cbSize = sizeof info;
        info.dwParams = CONNMGR_PARAM_GUIDDESTNET;
        info.dwPriority = CONNMGR_PRIORITY_USERINTERACTIVE;
        r.mapped = ConnMgrMapURL(L"http://www.example.com/", &info.guidDestNet, nullptr);
        HANDLE another = nullptr;
        r.first = ConnMgrEstablishConnection(&info, &r.handle);
        r.second = ConnMgrEstablishConnection(&info, &another);
        // Clears the network that ConnMgrMapURL filled in. The third request names none and is
        // refused, so it does not add to the two counted below.
        std::memset(&info.guidDestNet, 0, sizeof info.guidDestNet);
        r.unknown = ConnMgrEstablishConnection(&info, &another);
        done = true;
        return 0;
    });
    // The thread writes to this function's locals, so the test waits for done before it reads
    // them.
    ASSERT_TRUE(device.RunUntil([&] { return done; }, 1000));
    EXPECT_EQ(r.mapped, S_OK);
    EXPECT_EQ(r.first, S_OK);
    EXPECT_EQ(r.second, S_OK);
    EXPECT_EQ(r.unknown, E_INVALIDARG);
    EXPECT_NE(r.handle, nullptr);
    EXPECT_EQ(device.Connections(), (std::vector<std::wstring>{L"GPRS Internet"})) << "the second request shares it";
    EXPECT_EQ(device.ConnectionRequests(), 2);
    EXPECT_TRUE(Logged("device ras-connect entry=\"GPRS Internet\""));
    EXPECT_TRUE(Logged("network={00000000-0000-0000-0000-000000000000} priority=0x00008000 result=0x80070057"));
    device.Call([&] {
        HANDLE process = OpenProcess(0, FALSE, requester);
        TerminateProcess(process, 0);
        CloseHandle(process);
    });
    // Gives the device time to finish the ended process and release its requests.
    device.RunFor(100);
    EXPECT_EQ(device.ConnectionRequests(), 0);
    EXPECT_EQ(device.Unmodelled(), 0);
}

// Uses a fixture object of its own because RadiosTest's SetUp would boot the phone profile. The
// request itself succeeds with S_OK; that nothing was dialled shows only in the connections and
// the journal.
TEST(RadiosProfileTest, WithoutAnInternetEntryARequestWaitsAndDialsNothing) {
    DeviceFixture fixture;
    fixture.BootProfile("ppc-wm2003");
    HRESULT result = -1;
    fixture.device.Call([&] {
        CONNMGR_CONNECTIONINFO info;
        std::memset(&info, 0, sizeof info);
        info.cbSize = sizeof info;
        info.dwParams = CONNMGR_PARAM_GUIDDESTNET;
        ConnMgrMapURL(L"http://www.example.com/", &info.guidDestNet, nullptr);
        HANDLE handle = nullptr;
        result = ConnMgrEstablishConnection(&info, &handle);
    });
    EXPECT_EQ(result, S_OK);
    EXPECT_TRUE(fixture.device.Connections().empty());
    EXPECT_FALSE(fixture.Logged("ras-connect"));
}

}  // namespace
