/*
 * Turns the packed bytes of a dialog template into a DialogTemplate record, checking each read
 * against the given size. ParseDialogTemplate reads the header, then calls ReadItem once per
 * control, all through one Reader whose offset moves forward over the bytes. The first read that
 * does not fit makes the Reader fail for good and later reads yield zeros, so the parser tests
 * ok() just after the header and after each control. Fields must be read in exactly the order in
 * which they are stored.
 */
#include "user/dialogs/DialogTemplate.h"

namespace sim::user {

namespace {

// Reads the little-endian fields of a template within its bounds; a read past
// them fails the reader once and for all.
class Reader {
public:
    Reader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

    bool ok() const { return ok_; }
    size_t offset() const { return offset_; }
    const uint8_t* here() const { return bytes_ + offset_; }

    uint16_t Word() {
        if (!Need(2)) return 0;
        uint16_t value = static_cast<uint16_t>(bytes_[offset_] | bytes_[offset_ + 1] << 8);
        offset_ += 2;
        return value;
    }
    uint32_t Dword() {
        uint32_t low = Word();
        return low | static_cast<uint32_t>(Word()) << 16;
    }
    short Short() { return static_cast<short>(Word()); }
    uint8_t Byte() {
        if (!Need(1)) return 0;
        return bytes_[offset_++];
    }
    std::wstring Text() {
        std::wstring text;
        for (uint16_t unit = Word(); ok_ && unit != 0; unit = Word()) text += static_cast<wchar_t>(unit);
        return text;
    }
    // A name field: 0 for none, 0xFFFF and a number, or a text.
    TemplateName Name() {
        TemplateName field;
        if (!Need(2)) return field;
        // Looked at without moving on: when it is neither 0 nor 0xFFFF it is already the first
        // character, and Text() reads it again.
        uint16_t first = static_cast<uint16_t>(bytes_[offset_] | bytes_[offset_ + 1] << 8);
        if (first == 0) {
            offset_ += 2;
            return field;
        }
        field.present = true;
        if (first == 0xFFFF) {
            offset_ += 2;
            field.name = gdi::ResourceName::Id(Word());
        } else {
            field.name = gdi::ResourceName::Text(Text());
        }
        return field;
    }
    void Skip(size_t count) {
        if (Need(count)) offset_ += count;
    }
    // Counts from the template's first byte, not from the memory address: offset 18 skips 2 bytes
    // to 20, offset 20 skips none.
    void AlignDword() { Skip(((offset_ + 3) & ~static_cast<size_t>(3)) - offset_); }

private:
    bool Need(size_t count) {
        // offset_ never exceeds size_, so the subtraction cannot wrap; adding a large count to
        // offset_ instead could.
        if (ok_ && count <= size_ - offset_) return true;
        ok_ = false;
        return false;
    }
    const uint8_t* bytes_;
    size_t size_;
    size_t offset_ = 0;
    bool ok_ = true;
};

void ReadItem(Reader& in, bool extended, DialogItem* item) {
    in.AlignDword();
    // The extended form stores the two styles the other way round and widens the id below from 16
    // to 32 bits.
    if (extended) {
        item->helpId = in.Dword();
        item->exStyle = in.Dword();
        item->style = in.Dword();
    } else {
        item->style = in.Dword();
        item->exStyle = in.Dword();
    }
    item->x = in.Short();
    item->y = in.Short();
    item->cx = in.Short();
    item->cy = in.Short();
    item->id = extended ? in.Dword() : in.Word();
    TemplateName className = in.Name();
    item->className = className.name;
    TemplateName title = in.Name();
    item->title = title.present ? title.name : gdi::ResourceName::Text(L"");
    // The count of creation bytes; the control is given them led by the count.
    const uint8_t* count = in.here();
    uint16_t bytes = in.Word();
    if (bytes != 0) {
        // Points into the caller's bytes and copies nothing, so the template's memory must outlive
        // the item.
        item->creationData = count;
        in.Skip(bytes);
    }
}

}  // namespace

bool ParseDialogTemplate(const uint8_t* bytes, size_t size, DialogTemplate* result, std::string* error) {
    *result = DialogTemplate{};
    if (bytes == nullptr) {
        *error = "no template";
        return false;
    }
    Reader in(bytes, size);
    DialogTemplate& dialog = *result;
    uint16_t count = 0;
    // The extended form opens with the words 1 and 0xFFFF; the size test comes first so that a
    // shorter buffer is not read past its end.
    if (size >= 4 && bytes[0] == 1 && bytes[1] == 0 && bytes[2] == 0xFF && bytes[3] == 0xFF) {
        dialog.extended = true;
        in.Skip(4);
        dialog.helpId = in.Dword();
        dialog.exStyle = in.Dword();
        dialog.style = in.Dword();
    } else {
        dialog.style = in.Dword();
        dialog.exStyle = in.Dword();
    }
    count = in.Word();
    dialog.x = in.Short();
    dialog.y = in.Short();
    dialog.cx = in.Short();
    dialog.cy = in.Short();
    dialog.menu = in.Name();
    dialog.className = in.Name();
    dialog.caption = in.Text();
    if (dialog.style & DS_SETFONT) {
        dialog.hasFont = true;
        dialog.pointSize = in.Word();
        // The short form stores no weight or italic flag, so the record's defaults, FW_NORMAL and
        // upright, stay.
        if (dialog.extended) {
            dialog.weight = in.Word();
            dialog.italic = in.Byte() != 0;
            in.Byte();  // the character set: the device has one font for all
        }
        dialog.face = in.Text();
    }
    // One test covers the whole header. On failure *result keeps whatever was read so far, so the
    // return value decides whether it is usable.
    if (!in.ok()) {
        *error = "the template's header runs past its " + std::to_string(size) + " bytes";
        return false;
    }
    for (uint16_t i = 0; i < count; ++i) {
        DialogItem item;
        ReadItem(in, dialog.extended, &item);
        if (!in.ok()) {
            *error = "control " + std::to_string(i + 1) + " of " + std::to_string(count) + " runs past the template's " +
                     std::to_string(size) + " bytes";
            return false;
        }
        dialog.items.push_back(item);
    }
    return true;
}

std::wstring SystemClassName(uint16_t number) {
    switch (number) {
    case 0x0080:
        return L"BUTTON";
    case 0x0081:
        return L"EDIT";
    case 0x0082:
        return L"STATIC";
    case 0x0083:
        return L"LISTBOX";
    case 0x0084:
        return L"SCROLLBAR";
    case 0x0085:
        return L"COMBOBOX";
    default:
        return L"";
    }
}

}  // namespace sim::user
