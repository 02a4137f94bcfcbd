// Text helpers of the stand-in: the device compares names without regard to
// case (file names, class names, library names).
#pragma once

#include <string>
#include <string_view>

namespace sim {

wchar_t FoldCase(wchar_t c);  // upper to lower for ASCII and Latin-1
bool SameNoCase(std::wstring_view a, std::wstring_view b);
std::wstring LowerNoCase(std::wstring_view text);
// Wide text of a device string (null allowed: empty).
std::wstring WideOf(const wchar_t* text);

}  // namespace sim
