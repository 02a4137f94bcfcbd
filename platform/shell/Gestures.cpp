// SHRecognizeGesture: the shell's tap and hold. A program (or a control of
// the system's, the list view) calls it on a touch of the pen; it runs the
// calling thread's sent messages and watches the thread's pen input until
// the pen is lifted, moves further than the double-tap distance
// (SM_CXDOUBLECLK, SM_CYDOUBLECLK) or another touch comes (none: 0, the pen
// message left for the program), or until the pen has been held still for
// the device's hold time, [input] hold_ms of the profile, counted on the
// device's clock. Meanwhile the red dots appear one by one in a ring round
// the pen, over whatever the screen shows (not with SHRG_NOANIMATION); the
// windows under them paint again when it returns.
//
// A hold recognised is the journal's `gesture` line; then with
// SHRG_RETURNCMD the call returns GN_CONTEXTMENU, else it sends WM_NOTIFY
// GN_CONTEXTMENU (an NMRGINFO from hwndClient, the point on the screen) to
// hwndClient's parent with SHRG_NOTIFYPARENT, to hwndClient itself without,
// and returns the answer. Not modelled: SHRG_LONGDELAY, and a window of
// another thread than the caller's.
#include <cmath>

#include "device/DeviceInfo.h"
#include "gdi/Marks.h"
#include "gdi/RectList.h"
#include "sim/Device.h"
#include "user/Painting.h"
#include "user/UserInternal.h"

namespace sim::shell {

namespace {

constexpr DWORD kModelledFlags = SHRG_RETURNCMD | SHRG_NOTIFYPARENT | SHRG_NOANIMATION;
constexpr int kDots = 8;
constexpr int kRingRadius = 14;  // on a 96-dpi screen
constexpr int kDotBox = 12;      // the bullet mark fills half its box
constexpr COLORREF kDotColour = RGB(255, 0, 0);

struct Ring {
    POINT centre{};
    int scale = 1;
    int drawn = 0;
    RECT Bounds() const {
        int reach = (kRingRadius + kDotBox / 2 + 1) * scale;
        return RECT{centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach};
    }
    // Dot `index` from the top, clockwise.
    void Draw(HDC dc, int index) const {
        double angle = 2 * 3.14159265358979 * index / kDots;
        int x = centre.x + static_cast<int>(std::lround(std::sin(angle) * kRingRadius * scale));
        int y = centre.y - static_cast<int>(std::lround(std::cos(angle) * kRingRadius * scale));
        int half = kDotBox * scale / 2;
        gdi::DrawMark(dc, RECT{x - half, y - half, x + half, y + half}, gdi::MarkKind::Bullet, kDotColour);
    }
};

void DrawDots(Ring& ring, int upTo) {
    if (upTo <= ring.drawn) return;
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) return;
    for (; ring.drawn < upTo; ++ring.drawn) ring.Draw(screen, ring.drawn);
    ReleaseDC(nullptr, screen);
}

bool Near(POINT a, POINT b) {
    return std::abs(a.x - b.x) <= GetSystemMetrics(SM_CXDOUBLECLK) && std::abs(a.y - b.y) <= GetSystemMetrics(SM_CYDOUBLECLK);
}

// Whether the pen stays still on `down` (screen coordinates) for `holdMs`.
bool HeldStill(ThreadUserState& queue, POINT down, Ms holdMs, Ring* ring) {
    Device& device = Dev();
    Ms start = device.scheduler.Now(), deadline = start + holdMs;
    user::Filter pen;
    pen.first = WM_MOUSEFIRST;
    pen.last = WM_MOUSELAST;
    MSG message;
    if (!user::State().penDown && !user::TakeMessage(queue, pen, false, &message)) return false;
    while (true) {
        user::RunSentMessages(queue);
        if (user::TakeMessage(queue, pen, false, &message)) {
            if (message.message != WM_MOUSEMOVE || !Near(message.pt, down)) return false;
            user::TakeMessage(queue, pen, true, &message);
            continue;
        }
        Ms now = device.scheduler.Now();
        if (now >= deadline) return true;
        // Dot k shows at k/(kDots+1) of the hold, so that the ring is whole just before it ends.
        Ms step = holdMs / (kDots + 1);
        if (ring != nullptr && step > 0) {
            DrawDots(*ring, std::min<int>(kDots, static_cast<int>((now - start) / step)));
            Ms next = start + step * static_cast<Ms>(ring->drawn + 1);
            user::WaitForMessages(queue, ring->drawn < kDots ? std::min(next, deadline) : deadline);
        } else {
            user::WaitForMessages(queue, deadline);
        }
    }
}

DWORD Fail(DWORD error) {
    SetLastError(error);
    return 0;
}

}  // namespace

}  // namespace sim::shell

DWORD WINAPI SHRecognizeGesture(SHRGINFO* info) {
    using namespace sim;
    Device& device = Dev();
    if (info == nullptr || info->cbSize != sizeof(SHRGINFO)) return shell::Fail(ERROR_INVALID_PARAMETER);
    Window* client = user::FindWindowRecord(info->hwndClient);
    if (client == nullptr) return shell::Fail(ERROR_INVALID_WINDOW_HANDLE);
    if (info->dwFlags & ~shell::kModelledFlags)
        device.NoteUnmodelled("SHRecognizeGesture", "flags " + Hex(info->dwFlags & ~shell::kModelledFlags, 8));
    Thread* thread = device.CurrentThread();
    if (thread == nullptr || client->thread != thread) {
        device.NoteUnmodelled("SHRecognizeGesture", "a window of another thread");
        return 0;
    }
    POINT origin = user::ClientOrigin(*client);
    POINT down{origin.x + info->ptDown.x, origin.y + info->ptDown.y};
    Ms holdMs = static_cast<Ms>(std::max<long long>(1, device.profile.Int("input", "hold_ms", 500)));
    shell::Ring ring;
    ring.centre = down;
    ring.scale = std::max(1, device::Dpi(device) / 96);
    bool animated = !(info->dwFlags & SHRG_NOANIMATION);
    bool held = shell::HeldStill(user::QueueOf(*thread), down, holdMs, animated ? &ring : nullptr);
    if (ring.drawn > 0) user::ExposeScreenArea(ring.Bounds());
    if (!held) return 0;
    HWND window = info->hwndClient;
    device.Log("gesture", "window=" + user::WindowLabel(window) + " at=" + std::to_string(down.x) + "," +
                              std::to_string(down.y) + " result=context-menu");
    if (info->dwFlags & SHRG_RETURNCMD) return GN_CONTEXTMENU;
    NMRGINFO notice{};
    notice.hdr.hwndFrom = window;
    notice.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(window));
    notice.hdr.code = GN_CONTEXTMENU;
    notice.ptAction = down;
    HWND target = (info->dwFlags & SHRG_NOTIFYPARENT) ? GetParent(window) : window;
    if (target == nullptr) return 0;
    return static_cast<DWORD>(SendMessageW(target, WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice)));
}
