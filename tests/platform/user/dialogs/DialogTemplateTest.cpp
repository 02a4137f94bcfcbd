// Templates read into their record: both forms windres compiles from the
// test script, one built in memory, and templates cut short.
#include <gtest/gtest.h>

#include "DialogTestProgram.h"
#include "gdi/ResourceFile.h"
#include "sim/Text.h"
#include "user/dialogs/DialogTemplate.h"

namespace {

using sim::user::DialogItem;
using sim::user::DialogTemplate;

// Reads dialog templates into records and compares them field by field with what the script or the
// builder put in. Bytes come from the compiled resource file, looked up by id, or from a
// TemplateBuilder; Parsed turns them into a DialogTemplate and ExpectItem checks one control of
// it. The last test bypasses Parsed, since it expects the parser to fail. An id that isn't found
// gives empty bytes, which then show up as a parse failure.
std::vector<uint8_t> CompiledTemplate(uint16_t id) {
    std::vector<sim::gdi::Resource> resources;
    std::string error;
    EXPECT_TRUE(sim::gdi::ReadResourceFile(MORVIK_TEST_DIALOGS_RES_PATH, &resources, &error)) << error;
    const sim::gdi::Resource* found =
        sim::gdi::FindResourceIn(resources, sim::gdi::kResourceDialog, sim::gdi::ResourceName::Id(id));
    return found == nullptr ? std::vector<uint8_t>{} : found->data;
}

// A failure is recorded but does not stop the test, and the result comes back as far as it was
// filled. Callers therefore assert the number of items before they index into them.
DialogTemplate Parsed(const std::vector<uint8_t>& bytes) {
    DialogTemplate result;
    std::string error;
    EXPECT_TRUE(sim::user::ParseDialogTemplate(bytes.data(), bytes.size(), &result, &error)) << error;
    return result;
}

// Each field of a control, as the script or the builder wrote it.
struct ItemCase {
    size_t index;
    DWORD style;
    short x, y, cx, cy;
    DWORD id;
    // Decides which of id and text is compared; className counts only when this is 0.
    uint16_t classNumber;  // 0: the class is named
    std::wstring className;
    std::wstring title;
};

void ExpectItem(const DialogTemplate& dialog, const ItemCase& c) {
    SCOPED_TRACE("control " + std::to_string(c.index));
    // Guards the indexing below. A failed ASSERT leaves only this function, so the caller goes on
    // to its next control.
    ASSERT_LT(c.index, dialog.items.size());
    const DialogItem& item = dialog.items[c.index];
    EXPECT_EQ(item.style, c.style);
    EXPECT_EQ(item.x, c.x);
    EXPECT_EQ(item.y, c.y);
    EXPECT_EQ(item.cx, c.cx);
    EXPECT_EQ(item.cy, c.cy);
    EXPECT_EQ(item.id, c.id);
    // A class is either a number or a name, and the record must say which before the matching
    // member is compared.
    EXPECT_EQ(item.className.numeric, c.classNumber != 0);
    if (c.classNumber != 0) EXPECT_EQ(item.className.id, c.classNumber);
    else EXPECT_EQ(item.className.text, c.className);
    EXPECT_EQ(item.title.text, c.title);
}

// Controls from the script carry both styles unless hidden, so the hidden button's case below
// spells out WS_CHILD alone.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

TEST(DialogTemplateTest, ADialogTemplateFromTheResourceScriptReadsWithEveryField) {
    DialogTemplate form = Parsed(CompiledTemplate(IDD_FORM));
    EXPECT_FALSE(form.extended);
    EXPECT_EQ(form.style, DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION);
    EXPECT_EQ(form.x, 10);
    EXPECT_EQ(form.y, 6);
    EXPECT_EQ(form.cx, 140);
    EXPECT_EQ(form.cy, 120);
    EXPECT_FALSE(form.menu.present);
    EXPECT_FALSE(form.className.present);
    EXPECT_EQ(form.caption, L"Form");
    EXPECT_TRUE(form.hasFont);
    EXPECT_EQ(form.pointSize, 8);
    EXPECT_EQ(form.face, L"MS Shell Dlg");
    // All eleven controls are counted, but only eight are compared below; 4, 5 and 10 are left to
    // the count. Each case carries its own index because of these gaps.
    ASSERT_EQ(form.items.size(), 11u);
    // The script's keywords give these styles; the numbers are the programs' own.
    ItemCase cases[] = {
        {0, kChild | WS_GROUP | SS_LEFT, 4, 6, 30, 8, IDC_LABEL, 0x82, L"", L"Name:"},
        {1, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 36, 4, 100, 12, IDC_NAME, 0x81, L"", L""},
        {2, kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 4, 20, 80, 10, IDC_REMEMBER, 0x80, L"", L"Remember"},
        {3, kChild | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 4, 34, 60, 10, IDC_SMALL, 0x80, L"", L"Small"},
        {6, WS_CHILD | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON, 70, 34, 60, 14, IDC_HIDDEN, 0x80, L"", L"Hidden"},
        {7, kChild | WS_DISABLED | WS_TABSTOP | BS_PUSHBUTTON, 70, 52, 60, 14, IDC_OFF, 0x80, L"", L"Off"},
        {8, kChild | WS_BORDER | WS_TABSTOP | WS_GROUP | ES_NUMBER, 4, 74, 60, 12, IDC_COUNT, 0x81, L"", L""},
        {9, kChild | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 20, 100, 50, 14, IDOK, 0x80, L"", L"OK"},
    };
    for (const ItemCase& c : cases) ExpectItem(form, c);
}

TEST(DialogTemplateTest, AnExtendedTemplateReadsItsHelpIdsExtendedStylesFontWeightAndIconNumber) {
    DialogTemplate extended = Parsed(CompiledTemplate(IDD_EXTENDED));
    EXPECT_TRUE(extended.extended);
    EXPECT_EQ(extended.helpId, 77u);
    EXPECT_EQ(extended.exStyle, WS_EX_CONTROLPARENT);
    EXPECT_EQ(extended.style, DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION);
    EXPECT_EQ(extended.caption, L"Extended");
    EXPECT_EQ(extended.pointSize, 9);
    // Weight and italic, like the help ids, have a place only in the extended form; the plain one
    // stops at point size and face.
    EXPECT_EQ(extended.weight, 700);
    EXPECT_TRUE(extended.italic);
    EXPECT_EQ(extended.face, L"Tahoma");
    ASSERT_EQ(extended.items.size(), 2u);
    const DialogItem& bold = extended.items[0];
    EXPECT_EQ(bold.helpId, 99u);
    EXPECT_EQ(bold.exStyle, WS_EX_CLIENTEDGE);
    EXPECT_EQ(bold.style, kChild | WS_TABSTOP | BS_AUTOCHECKBOX);
    // Compared without regard to case, because window class names are not case-sensitive and the
    // spelling in the file may differ.
    EXPECT_TRUE(sim::SameNoCase(bold.className.text, L"Button")) << "a class given by name stays a name";
    const DialogItem& icon = extended.items[1];
    // The low bits of a static control's style are one number, not separate flags, so they are
    // masked out and compared whole.
    EXPECT_EQ(icon.style & SS_TYPEMASK, SS_ICON);
    ASSERT_TRUE(icon.title.numeric) << "an icon's number stands for its text";
    EXPECT_EQ(icon.title.id, IDI_TEST);
}

TEST(DialogTemplateTest, ATemplateBuiltInMemoryReadsAsACompiledOne) {
    TemplateBuilder built(WS_POPUP | WS_CAPTION, 1, 2, 90, 40, L"Built", 8, L"MS Shell Dlg");
    // One control gives its class as a number and the other by name, so both ways of writing it
    // are read back.
    built.Item(BS_PUSHBUTTON | WS_TABSTOP, 4, 20, 40, 14, IDOK, 0x0080, L"OK")
        .Item(ES_AUTOHSCROLL | WS_BORDER, 4, 4, 80, 12, 7, L"Edit", L"text");
    // The parser takes bytes and a length, so the builder's memory is copied out for exactly
    // Bytes() bytes.
    std::vector<uint8_t> bytes(reinterpret_cast<const uint8_t*>(built.Get()),
                               reinterpret_cast<const uint8_t*>(built.Get()) + built.Bytes());
    DialogTemplate dialog = Parsed(bytes);
    // DS_SETFONT was not passed to the builder but is expected, as the template names a font.
    // WS_CHILD in the two controls below is likewise expected without having been passed.
    EXPECT_EQ(dialog.style, DS_SETFONT | WS_POPUP | WS_CAPTION);
    EXPECT_EQ(dialog.caption, L"Built");
    EXPECT_EQ(dialog.face, L"MS Shell Dlg");
    ASSERT_EQ(dialog.items.size(), 2u);
    ExpectItem(dialog, {0, WS_CHILD | BS_PUSHBUTTON | WS_TABSTOP, 4, 20, 40, 14, IDOK, 0x80, L"", L"OK"});
    ExpectItem(dialog, {1, WS_CHILD | ES_AUTOHSCROLL | WS_BORDER, 4, 4, 80, 12, 7, 0, L"Edit", L"text"});
}

TEST(DialogTemplateTest, ATemplateCutShortIsRefusedWithWhatRanPast) {
    std::vector<uint8_t> bytes = CompiledTemplate(IDD_FORM);
    // Makes sure that the fixed cuts at 17 and 40 really shorten the template and that size() - 2
    // can't go below zero.
    ASSERT_GT(bytes.size(), 100u);
    // The fixed part of a plain template is 18 bytes, so 17 is one short of it. Two bytes off the
    // end fall in the last control, which is why the message counts 11 of 11.
    struct Cut {
        size_t size;
        const char* says;
    } cuts[] = {
        {0, "header"},
        {17, "header"},
        {40, "header"},            // within the font's face name
        {bytes.size() - 2, "control 11 of 11"},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.size);
        DialogTemplate result;
        std::string error;
        // Only the size is cut and the buffer stays whole, so the parser has to go by the size it
        // is given: the bytes beyond it are still there and would read as a valid template.
        EXPECT_FALSE(sim::user::ParseDialogTemplate(bytes.data(), cut.size, &result, &error));
        EXPECT_NE(error.find(cut.says), std::string::npos) << error;
    }
}

}  // namespace
