// Dialog units: a horizontal unit is a quarter of the dialog font's average
// character width, a vertical one an eighth of its height. The average width
// is the device's: the width of the 52 Latin letters, halved per letter pair
// and rounded. Without a font in the template the system font sets the units,
// as it does for GetDialogBaseUnits.
#include "user/dialogs/DialogUnits.h"

#include "user/dialogs/DialogRecord.h"

namespace sim::user {

namespace {

// MulDiv's rounding: half away from zero.
int Scaled(int value, int numerator, int denominator) {
    long long product = static_cast<long long>(value) * numerator;
    long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : -((-product + half) / denominator));
}

}  // namespace

SIZE BaseUnitsOf(HFONT font) {
    static const wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    HDC dc = GetDC(nullptr);
    if (dc == nullptr) return SIZE{4, 8};
    HGDIOBJ previous = SelectObject(dc, font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    SIZE letters{};
    GetTextExtentPoint32W(dc, kLetters, 52, &letters);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return SIZE{(letters.cx / 26 + 1) / 2, metrics.tmHeight};
}

int PointsToPixels(int points, int dpi) { return Scaled(points, dpi, 72); }

int DialogUnitsToPixels(const DialogRecord& record, int units, bool vertical) {
    return vertical ? Scaled(units, record.baseUnits.cy, 8) : Scaled(units, record.baseUnits.cx, 4);
}

}  // namespace sim::user

BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect) {
    sim::user::DialogRecord* record = sim::user::DialogOf(dialog);
    if (record == nullptr || rect == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    rect->left = sim::user::DialogUnitsToPixels(*record, rect->left, false);
    rect->right = sim::user::DialogUnitsToPixels(*record, rect->right, false);
    rect->top = sim::user::DialogUnitsToPixels(*record, rect->top, true);
    rect->bottom = sim::user::DialogUnitsToPixels(*record, rect->bottom, true);
    return TRUE;
}

LONG WINAPI GetDialogBaseUnits() {
    SIZE units = sim::user::BaseUnitsOf(nullptr);
    return MAKELONG(units.cx, units.cy);
}
