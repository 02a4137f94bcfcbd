/*
 * Checks that a window keeps one icon for each of two sizes, set and read by messages, and that
 * these stay apart from the icon of its class. It also checks what GetClassLongW answers for a
 * class whose fields were filled with known values. The windows live in recorder processes, while
 * the questions are asked through device.Call, so they cross from one process to another.
 */
#include "UserFixture.h"

namespace {

// Icon handles are only remembered by windows and classes, never looked at:
// any values tell them apart here.
const HICON kBig = reinterpret_cast<HICON>(0x00E00104);
const HICON kSmall = reinterpret_cast<HICON>(0x00E00108);
const HICON kOther = reinterpret_cast<HICON>(0x00E0010C);
const HICON kClassIcon = reinterpret_cast<HICON>(0x00E00110);

struct WindowIconsTest : UserFixture {
    // A window of a class with an icon, made in its own process, which keeps it
    // until the test ends.
    HWND ClassWithIcon() {
        // The recorder runs this entry once its own window exists, so "Iconic" is registered by
        // the recorder's process and its window is served by the recorder's message loop. The
        // entry must be in place before Start, and its key must equal the command line given
        // there.
        Recorded().setUp[L"iconic"] = [](HWND window) {
            WNDCLASSW iconic{};
            iconic.style = CS_HREDRAW | CS_VREDRAW;
            iconic.lpfnWndProc = &RecordingProc;
            iconic.cbClsExtra = 8;
            iconic.cbWndExtra = 4;
            iconic.hInstance = GetModuleHandleW(nullptr);
            iconic.hIcon = kClassIcon;
            iconic.hCursor = reinterpret_cast<HCURSOR>(0x00E00120);
            iconic.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            iconic.lpszClassName = L"Iconic";
            RegisterClassW(&iconic);
            CreateWindowExW(0, L"Iconic", L"with a class icon", WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                            iconic.hInstance, nullptr);
        };
        device.Start(L"\\Windows\\recorder.exe", L"iconic");
        device.RunFor(10);
        HWND found = nullptr;
        device.Call([&] { found = FindWindowW(L"Iconic", nullptr); });
        return found;
    }
};

// WM_GETICON and WM_SETICON both carry the icon in the message result: Ask gets the current one,
// Give the one that was there before, null if there was none.
HICON Ask(HWND window, WPARAM size) { return reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, size, 0)); }
HICON Give(HWND window, WPARAM size, HICON icon) {
    return reinterpret_cast<HICON>(SendMessageW(window, WM_SETICON, size, reinterpret_cast<LPARAM>(icon)));
}

TEST_F(WindowIconsTest, AWindowAnswersTheIconsItWasGivenByEachSize) {
    device.Start(L"\\Windows\\recorder.exe", L"app");
    device.RunFor(10);
    HWND window = WindowOf(L"app");
    ASSERT_NE(window, nullptr);
    // Asked from another process, as a task list asks: the window's own thread answers.
    device.Call([&] {
        EXPECT_EQ(Ask(window, ICON_BIG), nullptr) << "no icon until one is given";
        EXPECT_EQ(Ask(window, ICON_SMALL), nullptr);
        EXPECT_EQ(Give(window, ICON_BIG, kBig), nullptr) << "the previous icon: none";
        EXPECT_EQ(Ask(window, ICON_BIG), kBig);
        EXPECT_EQ(Ask(window, ICON_SMALL), nullptr) << "each size is its own";
        EXPECT_EQ(Give(window, ICON_SMALL, kSmall), nullptr);
        EXPECT_EQ(Give(window, ICON_BIG, kOther), kBig) << "a new icon replaces the old and hands it back";
        EXPECT_EQ(Ask(window, ICON_BIG), kOther);
        EXPECT_EQ(Ask(window, ICON_SMALL), kSmall);
        // Size 2 is neither stored nor mistaken for another size: it reads back as null, and the
        // big icon is still kOther.
        EXPECT_EQ(Give(window, 2, kBig), nullptr) << "no third size";
        EXPECT_EQ(Ask(window, 2), nullptr);
        EXPECT_EQ(Ask(window, ICON_BIG), kOther);
        EXPECT_EQ(Give(window, ICON_BIG, nullptr), kOther) << "taken away again";
        EXPECT_EQ(Ask(window, ICON_BIG), nullptr);
    });
    EXPECT_EQ(device.Unmodelled(), 0);
}

TEST_F(WindowIconsTest, AClassIconIsTheClassesNotTheWindows) {
    HWND window = ClassWithIcon();
    ASSERT_NE(window, nullptr);
    device.Call([&] {
        EXPECT_EQ(Ask(window, ICON_BIG), nullptr) << "WM_GETICON does not fall back to the class";
        // GetClassLongW returns a 32-bit DWORD, so the value is widened through uintptr_t before
        // it becomes a handle.
        EXPECT_EQ(reinterpret_cast<HICON>(static_cast<uintptr_t>(GetClassLongW(window, GCL_HICON))), kClassIcon);
        Give(window, ICON_BIG, kBig);
        EXPECT_EQ(reinterpret_cast<HICON>(static_cast<uintptr_t>(GetClassLongW(window, GCL_HICON))), kClassIcon)
            << "and the window's own icon does not change the class";
    });
}

TEST_F(WindowIconsTest, GetClassLongAnswersWhatTheClassWasRegisteredWith) {
    HWND window = ClassWithIcon();
    ASSERT_NE(window, nullptr);
    struct Case {
        const char* name;
        int index;
        DWORD value;
        DWORD error;  // 0: none set
    };
    // The class has 8 extra bytes, so a four-byte read at index 4 covers bytes 4 to 7 and
    // succeeds, while one at index 5 would need byte 8 and is refused.
    const Case cases[] = {
        {"icon", GCL_HICON, 0x00E00110, 0},
        {"cursor", GCL_HCURSOR, 0x00E00120, 0},
        {"background", GCL_HBRBACKGROUND, COLOR_WINDOW + 1, 0},
        {"style", GCL_STYLE, CS_HREDRAW | CS_VREDRAW, 0},
        {"class bytes", GCL_CBCLSEXTRA, 8, 0},
        {"window bytes", GCL_CBWNDEXTRA, 4, 0},
        {"the last value of the class bytes, still zero", 4, 0, 0},
        {"beyond the class bytes", 5, 0, ERROR_INVALID_INDEX},
        {"no such index", -1, 0, ERROR_INVALID_INDEX},
        {"a desktop index the device lacks (the small icon)", -34, 0, ERROR_INVALID_INDEX},
    };
    // The recorder is still in its message loop here, so the process can be found by name and its
    // instance compared with the class's module.
    HINSTANCE recorder = device.FindProcessByName(L"recorder.exe")->instance;
    device.Call([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Zero can be a real value or a failure, as the rows for index 4 and index 5 show;
            // only the last error tells them apart, so it is cleared before each call.
            SetLastError(0);
            EXPECT_EQ(GetClassLongW(window, c.index), c.value);
            EXPECT_EQ(GetLastError(), c.error);
        }
        EXPECT_EQ(GetClassLongW(window, GCL_HMODULE), static_cast<DWORD>(reinterpret_cast<uintptr_t>(recorder)))
            << "the instance the class was registered by";
        SetLastError(0);
        EXPECT_EQ(GetClassLongW(reinterpret_cast<HWND>(0x1234), GCL_HICON), 0u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    });
    // This count has to be checked before the next call, which asks for an index the device is
    // expected to log as unmodelled.
    EXPECT_EQ(device.Unmodelled(), 0);
    device.Call([&] { GetClassLongW(window, GCL_WNDPROC); });
    EXPECT_TRUE(Logged("unmodelled GetClassLongW index -24"));
}

}  // namespace
