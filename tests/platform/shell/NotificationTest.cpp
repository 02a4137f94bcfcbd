/*
 * Puts notifications on a simulated device through the shell's add and remove calls, then checks
 * two records of what happened: the journal line each request leaves and the list of notices the
 * device holds. The shell calls run inside Call, as code of a process on the device, while the
 * checks run outside it on results carried out in local arrays. A notice is identified by its
 * class and its id together, and the tests cover adding, replacing, removing and refusing by that
 * pair.
 */
#include "ShellFixture.h"
#include "shell/ShellServices.h"

namespace {

const CLSID kService = {0x85EE47B2, 0x57D7, 0xEEFE, {0x8E, 0x7A, 0x36, 0x48, 0x04, 0x43, 0xD0, 0x62}};
// Differs from kService in the last byte only, so a comparison that stops short of the end would
// take the two classes for one.
const CLSID kOther = {0x85EE47B2, 0x57D7, 0xEEFE, {0x8E, 0x7A, 0x36, 0x48, 0x04, 0x43, 0xD0, 0x63}};

// Builds a record that the shell accepts as it stands; the refusal test spoils one field at a
// time. Only the pointers to the texts are stored, so html must outlive the call that uses the
// record.
SHNOTIFICATIONDATA Notice(const CLSID& clsid, DWORD id, const wchar_t* html) {
    SHNOTIFICATIONDATA data = {};
    data.cbStruct = sizeof data;
    data.dwID = id;
    data.npPriority = SHNP_INFORM;
    data.csDuration = 3;
    data.grfFlags = SHNF_SILENT;
    data.clsid = clsid;
    data.pszHTML = html;
    data.pszTitle = L"Morvik";
    return data;
}

using NotificationTest = ShellFixture;

TEST_F(NotificationTest, AddedNoticesAreJournaledShownAndRemovedByClassAndId) {
    LRESULT added[3] = {};
    Call([&] {
        SHNOTIFICATIONDATA first = Notice(kService, 12, L"Bluetooth \"on\"");
        SHNOTIFICATIONDATA second = Notice(kService, 14, L"Disconnecting");
        // Shares id 12 with the first notice under another class, and has no HTML at all: a null
        // text is accepted.
        SHNOTIFICATIONDATA other = Notice(kOther, 12, nullptr);
        added[0] = SHNotificationAdd(&first);
        added[1] = SHNotificationAdd(&second);
        added[2] = SHNotificationAdd(&other);
    });
    for (LRESULT result : added) EXPECT_EQ(result, ERROR_SUCCESS);
    // Logged looks for a substring, so the time before it does not matter. The quotes inside the
    // HTML must be escaped with a backslash, or the end of the field could not be told.
    EXPECT_TRUE(Logged("test.exe notification-add id=12 priority=0x000001B1 duration=3 flags=0x00000020 "
                       "clsid={85EE47B2-57D7-EEFE-8E7A-36480443D062} title=\"Morvik\" "
                       "html=\"Bluetooth \\\"on\\\"\" icon=no"));
    ASSERT_EQ(sim::shell::Notifications(*device).size(), 3u);

    LRESULT removed[2] = {};
    Call([&] {
        removed[0] = SHNotificationRemove(&kService, 12);
        // The second removal finds nothing, since the first took the notice away. It must fail,
        // yet still leave a journal line, with found=no.
        removed[1] = SHNotificationRemove(&kService, 12);
    });
    EXPECT_EQ(removed[0], ERROR_SUCCESS);
    EXPECT_NE(removed[1], ERROR_SUCCESS);
    EXPECT_TRUE(Logged("notification-remove clsid={85EE47B2-57D7-EEFE-8E7A-36480443D062} id=12 found=yes"));
    EXPECT_TRUE(Logged("notification-remove clsid={85EE47B2-57D7-EEFE-8E7A-36480443D062} id=12 found=no"));
    EXPECT_EQ(sim::shell::FindNotification(*device, kService, 12), nullptr);
    // An assertion that ends the test, because the next line dereferences the result.
    ASSERT_NE(sim::shell::FindNotification(*device, kService, 14), nullptr);
    EXPECT_EQ(sim::shell::FindNotification(*device, kService, 14)->html, L"Disconnecting");
    ASSERT_NE(sim::shell::FindNotification(*device, kOther, 12), nullptr) << "the same id of another class stays";
    EXPECT_EQ(sim::shell::Notifications(*device).size(), 2u);
    EXPECT_EQ(device->Unmodelled(), 0);
}

TEST_F(NotificationTest, AddingTheSameNoticeAgainReplacesIt) {
    Call([&] {
        SHNOTIFICATIONDATA first = Notice(kService, 15, L"Keep awake");
        SHNOTIFICATIONDATA again = Notice(kService, 15, L"Still awake");
        SHNotificationAdd(&first);
        SHNotificationAdd(&again);
    });
    // One entry, not two: the second add has the same class and id, so its text takes the place of
    // the first.
    ASSERT_EQ(sim::shell::Notifications(*device).size(), 1u);
    EXPECT_EQ(sim::shell::Notifications(*device)[0].html, L"Still awake");
    EXPECT_TRUE(Logged("html=\"Still awake\" icon=no replaced=yes"));
}

TEST_F(NotificationTest, MalformedRequestsAreRefusedAndShowNothing) {
    LRESULT results[3] = {};
    Call([&] {
        SHNOTIFICATIONDATA shortRecord = Notice(kService, 1, L"x");
        // Only the size is wrong here, by four bytes; the other fields would pass.
        shortRecord.cbStruct = sizeof shortRecord - 4;
        SHNOTIFICATIONDATA badPriority = Notice(kService, 2, L"x");
        badPriority.npPriority = static_cast<SHNP>(7);
        results[0] = SHNotificationAdd(nullptr);
        results[1] = SHNotificationAdd(&shortRecord);
        results[2] = SHNotificationAdd(&badPriority);
    });
    for (LRESULT result : results) EXPECT_EQ(result, ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(sim::shell::Notifications(*device).empty());
    // The bare name of the call matches a line of any add, so this shows that refused requests are
    // not journaled as adds.
    EXPECT_FALSE(Logged("notification-add"));
}

}  // namespace
