/*
 * Keeps the edits of a string in step with its anchor and caret: a deletion is a replacement by
 * nothing, made by first moving the anchor one step when no text is selected, and Replace leaves
 * both ends together after the new text.
 */
#include "user/controls/EditBuffer.h"

#include <algorithm>

namespace sim::user {

namespace {

bool InsideBreak(const std::wstring& text, size_t position) {
    return position > 0 && position < text.size() && text[position - 1] == L'\r' && text[position] == L'\n';
}

}  // namespace

void EditBuffer::Select(size_t from, size_t to) {
    auto fit = [this](size_t position) {
        // A position past the end becomes the end; one inside "\r\n" then moves back before the
        // break: in "a\r\nb", 2 becomes 1.
        position = std::min(position, text.size());
        return InsideBreak(text, position) ? position - 1 : position;
    };
    anchor = fit(from);
    caret = fit(to);
}

size_t EditBuffer::Replace(const std::wstring& insert, bool* cut) {
    size_t start = SelectionStart(), end = SelectionEnd();
    size_t kept = text.size() - (end - start);
    // The kept text may already exceed a lowered limit, where the unsigned subtraction would wrap.
    // With limit 10, 8 characters and 3 of them selected, 5 are kept and 5 more may come in.
    size_t room = limit > kept ? limit - kept : 0;
    std::wstring taken = insert.substr(0, std::min(insert.size(), room));
    // A line break is not split by the limit.
    if (!taken.empty() && taken.back() == L'\r' && taken.size() < insert.size() && insert[taken.size()] == L'\n')
        taken.pop_back();
    if (cut != nullptr) *cut = taken.size() < insert.size();
    text.replace(start, end - start, taken);
    anchor = caret = start + taken.size();
    return taken.size();
}

bool EditBuffer::DeleteBack() {
    if (!HasSelection()) {
        if (caret == 0) return false;
        anchor = Before(caret);
    }
    Replace(L"", nullptr);
    return true;
}

bool EditBuffer::DeleteForward() {
    if (!HasSelection()) {
        if (caret >= text.size()) return false;
        anchor = After(caret);
    }
    Replace(L"", nullptr);
    return true;
}

size_t EditBuffer::Before(size_t position) const {
    if (position == 0) return 0;
    if (position >= 2 && text[position - 2] == L'\r' && text[position - 1] == L'\n') return position - 2;
    return position - 1;
}

size_t EditBuffer::After(size_t position) const {
    if (position >= text.size()) return text.size();
    if (text[position] == L'\r' && position + 1 < text.size() && text[position + 1] == L'\n') return position + 2;
    return position + 1;
}

}  // namespace sim::user
