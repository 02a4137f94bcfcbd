// Message parameters that point into the sender's memory.
//
// The journal never shows such a pointer: its value is a host address, which
// differs from run to run. It shows what the message carries (the text of
// WM_SETTEXT, the record of WM_COPYDATA) or the word `pointer`. Parameters are
// 32 bits on the device, so any wider value is taken for an address too.
//
// Between processes a pointer means nothing on the device, except in the
// three messages the system copies: the receiver of WM_SETTEXT gets a copy of
// the text, that of WM_COPYDATA a copy of the record and its bytes, both
// valid while it handles the message; the receiver of WM_GETTEXT fills a
// buffer of the system's, whose text is copied back into the sender's buffer
// when it returns. Since the copy must happen while the sender waits, these
// messages cannot be posted at all (ERROR_MESSAGE_SYNC_ONLY).
#include <algorithm>
#include <climits>

#include "sim/Journal.h"
#include "user/UserInternal.h"
#include "user/UserState.h"

namespace sim {

struct ParamCopy {
    std::wstring text;          // WM_SETTEXT's
    std::vector<WCHAR> buffer;  // WM_GETTEXT's
    COPYDATASTRUCT record{};    // WM_COPYDATA's, with its bytes
    std::vector<BYTE> bytes;
};

namespace user {

namespace {

// The longest text a WM_GETTEXT across processes brings back, in UTF-16
// units: far beyond any window text, and a buffer the stand-in can afford
// however large a count the sender names.
constexpr size_t kLongestCopiedText = 0x8000;
constexpr size_t kDumpedBytes = 32;

bool FitsTheDevice(uint64_t value) {
    auto wide = static_cast<int64_t>(value);
    return value <= 0xFFFFFFFFu || (wide < 0 && wide >= INT32_MIN);
}

std::string Number(uint64_t value) { return FitsTheDevice(value) ? Hex(static_cast<uint32_t>(value)) : "pointer"; }

std::string CopyDataText(const COPYDATASTRUCT& record) {
    std::string text = "copydata dwData=" + Number(record.dwData) + " bytes=" + std::to_string(record.cbData);
    if (record.cbData == 0 || record.lpData == nullptr) return text;
    const auto* bytes = static_cast<const BYTE*>(record.lpData);
    text += " data=hex:";
    size_t shown = std::min<size_t>(record.cbData, kDumpedBytes);
    for (size_t i = 0; i < shown; ++i) text += (i == 0 ? "" : ",") + Hex(bytes[i], 2).substr(2);
    if (shown < record.cbData) text += ",...";
    return text;
}

std::string LParamText(UINT message, LPARAM lParam) {
    if (lParam == 0) return "0x0";
    switch (message) {
    case WM_SETTEXT:
        return Quote(std::wstring_view(reinterpret_cast<LPCWSTR>(lParam)));
    case WM_COPYDATA:
        return CopyDataText(*reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_GETTEXT:
    case WM_CREATE:
    case WM_NCCREATE:
    case WM_NOTIFY:
    case WM_SETTINGCHANGE:
    case WM_WINDOWPOSCHANGED:
    case WM_HELP:
        return "pointer";
    default:
        return Number(static_cast<uint64_t>(lParam));
    }
}

}  // namespace

std::string ParamsText(UINT message, WPARAM wParam, LPARAM lParam) {
    return "wParam=" + Number(wParam) + " lParam=" + LParamText(message, lParam);
}

bool OnlySent(UINT message) { return message == WM_SETTEXT || message == WM_GETTEXT || message == WM_COPYDATA; }

std::shared_ptr<ParamCopy> CopyForReceiver(UINT message, WPARAM* wParam, LPARAM* lParam) {
    if (!OnlySent(message) || *lParam == 0) return nullptr;
    auto copy = std::make_shared<ParamCopy>();
    if (message == WM_SETTEXT) {
        copy->text = reinterpret_cast<LPCWSTR>(*lParam);
        *lParam = reinterpret_cast<LPARAM>(copy->text.c_str());
    } else if (message == WM_GETTEXT) {
        *wParam = std::min<WPARAM>(*wParam, kLongestCopiedText);
        copy->buffer.assign(*wParam + 1, 0);
        *lParam = reinterpret_cast<LPARAM>(copy->buffer.data());
    } else {
        // Without bytes to copy the receiver is given none, whatever the
        // count says, rather than a pointer it cannot read.
        const auto& record = *reinterpret_cast<const COPYDATASTRUCT*>(*lParam);
        copy->record.dwData = record.dwData;
        if (record.lpData != nullptr) {
            const auto* bytes = static_cast<const BYTE*>(record.lpData);
            copy->bytes.assign(bytes, bytes + record.cbData);
            copy->record.cbData = record.cbData;
            copy->record.lpData = copy->bytes.data();
        }
        *lParam = reinterpret_cast<LPARAM>(&copy->record);
    }
    return copy;
}

void CopyBack(const ParamCopy& copy, UINT message, WPARAM wParam, LPARAM senderLParam, LRESULT result) {
    if (message != WM_GETTEXT || wParam == 0 || copy.buffer.empty()) return;
    size_t limit = std::min<size_t>(wParam, copy.buffer.size() - 1) - 1;
    size_t count = std::min<size_t>(static_cast<size_t>(std::max<LRESULT>(result, 0)), limit);
    auto* target = reinterpret_cast<LPWSTR>(senderLParam);
    std::copy(copy.buffer.begin(), copy.buffer.begin() + static_cast<std::ptrdiff_t>(count), target);
    target[count] = 0;
}

}  // namespace user
}  // namespace sim
