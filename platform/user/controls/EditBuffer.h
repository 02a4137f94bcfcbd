// An edit control's text and selection, apart from any window: what typing,
// deleting and moving the caret do to them. The selection runs from the
// anchor to the caret (either may come first); line breaks are "\r\n" and
// count as one step for the caret and for a deletion.
#pragma once

#include <cstddef>
#include <string>

namespace sim::user {

struct EditBuffer {
    std::wstring text;
    size_t anchor = 0, caret = 0;
    size_t limit = 30000;  // EM_LIMITTEXT's, in characters

    size_t SelectionStart() const { return anchor < caret ? anchor : caret; }
    size_t SelectionEnd() const { return anchor < caret ? caret : anchor; }
    bool HasSelection() const { return anchor != caret; }

    // Sets the selection, each end kept within the text and off the middle of a line break.
    void Select(size_t from, size_t to);
    // Replaces the selection with `insert`, as much of it as the limit lets
    // in; the caret ends after it. Returns how much of `insert` went in
    // (*cut tells whether the limit cut it).
    size_t Replace(const std::wstring& insert, bool* cut);
    // Backspace and Delete: the selection, else one step before or after the caret.
    bool DeleteBack();
    bool DeleteForward();
    // The position one step before or after another.
    size_t Before(size_t position) const;
    size_t After(size_t position) const;
};

}  // namespace sim::user
