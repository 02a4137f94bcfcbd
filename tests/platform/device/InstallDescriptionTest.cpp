// The install description: the package's own source reads into what the
// installer carries out; a description that would reach outside the allowed
// folders, or that says what the installer does not do, is refused with the
// line and the reason; the XML underneath is held to the subset it reads.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "device/InstallDescription.h"
#include "device/SetupXml.h"

namespace {

using sim::device::InstallDescription;

// ParseXml runs first, and the && keeps ReadInstallDescription from looking at a root that did not
// parse. Both stages write to the same problem string, so a case need not know which of them
// refuses its text.
bool Read(const std::string& text, InstallDescription* description, std::string* problem) {
    sim::device::XmlElement root;
    return sim::device::ParseXml(text, &root, problem) &&
           sim::device::ReadInstallDescription(root, description, problem);
}

// A small description that reads; each case below changes one piece of it.
const std::string kGood = R"(<?xml version="1.0" encoding="utf-8"?>
<wap-provisioningdoc>
  <characteristic type="Install">
    <parm name="InstallPhase" value="install" />
    <parm name="AppName" value="Tool" />
    <parm name="InstallDir" value="%CE1%\Tool" translation="install" />
    <parm name="NumFiles" value="1" />
  </characteristic>
  <characteristic type="FileOperation">
    <characteristic type="%InstallDir%" translation="install">
      <characteristic type="tool.exe" translation="install">
        <characteristic type="Extract"><parm name="Source" value="tool.001" /><parm name="WarnIfSkip" /></characteristic>
      </characteristic>
    </characteristic>
    <characteristic type="%CE4%" translation="install">
      <characteristic type="Tool.lnk" translation="install">
        <characteristic type="Shortcut"><parm name="Source" value="%InstallDir%\tool.exe" translation="install" /></characteristic>
      </characteristic>
    </characteristic>
  </characteristic>
  <characteristic type="Registry">
    <characteristic type="HKLM\SOFTWARE\Tool">
      <parm name="Level" value="3" datatype="integer" />
    </characteristic>
  </characteristic>
</wap-provisioningdoc>
)";

// Works on a copy of kGood and changes only the first occurrence of from. A piece that is not in
// kGood is reported by its text and the copy comes back unchanged; that copy reads, so the case
// expecting a refusal fails too. Whoever edits kGood has to keep the pieces the cases look for.
std::string Replaced(const std::string& from, const std::string& to) {
    std::string text = kGood;
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(InstallDescriptionTest, ThePackagesOwnSourceReadsIntoWhatTheInstallerDoes) {
    // A path that does not open leaves text empty, which shows up in the checks on what was read,
    // not here.
    std::ifstream in(MORVIK_SETUP_SOURCE);
    std::stringstream text;
    text << in.rdbuf();
    InstallDescription description;
    std::string problem;
    ASSERT_TRUE(Read(text.str(), &description, &problem)) << problem;
    EXPECT_EQ(description.appName, L"Morvik");
    // The folder is held in two pieces: %CE1%\Morvik becomes the macro CE1, without its percent
    // signs, and the list of folder names below it.
    EXPECT_EQ(description.installFolder.macro, "CE1");
    EXPECT_EQ(description.installFolder.parts, std::vector<std::wstring>{L"Morvik"});
    // Major and minor are folded into one number, so version 4.20 compares as 4 * 100 + 20 = 420.
    EXPECT_EQ(description.osMajor * 100 + description.osMinor, 420);
    ASSERT_EQ(description.files.size(), 3u);
    EXPECT_EQ(description.files[0].name, L"Morvik.exe");
    EXPECT_EQ(description.files[0].folder.macro, "InstallDir");
    ASSERT_EQ(description.shortcuts.size(), 2u);
    EXPECT_EQ(description.shortcuts[0].folder.macro, "CE4") << "the service starts at boot";
    EXPECT_EQ(description.shortcuts[0].name, L"Morvik Service.lnk");
    EXPECT_EQ(description.shortcuts[0].targetName, L"Morvik.exe");
    ASSERT_EQ(description.values.size(), 2u);
    EXPECT_TRUE(description.values[1].translated);
    // The macro stays in the text and translated marks it for replacement, because the folder is
    // not settled while the description is read: the choice between main memory and the card comes
    // later.
    EXPECT_EQ(description.values[1].text, L"%InstallDir%");
    EXPECT_EQ(description.setupLibrary, "MorvikSetupDLL.dll");
}

TEST(InstallDescriptionTest, WhatWouldReachOutsideTheAllowedFoldersOrIsNotCarriedOutIsRefused) {
    // The piece from is taken out of kGood, to takes its place, and reason is a fragment the
    // message must contain. Two cases sit right at a limit: 4294967296 is one more than the
    // largest unsigned 32-bit number, and NumFiles says 2 while the description lists the one file
    // tool.exe.
    struct Case {
        const char* what;
        std::string from, to;
        const char* reason;
    } cases[] = {
        {"a folder above the macro", R"(%CE1%\Tool" translation)", R"(%CE1%\..\Windows" translation)", "no plain folder name"},
        {"an absolute folder", R"(%CE1%\Tool" translation)", R"(\Windows\Tool" translation)", "does not start with a folder macro"},
        {"a folder macro it lacks", R"(%CE1%\Tool" translation)", R"(%CE9%\Tool" translation)", "%CE9%"},
        {"the device's own folder", R"(%CE1%\Tool" translation)", R"(%CE1%" translation)", "folder of the device itself"},
        {"the installation folder of itself", R"(%CE1%\Tool" translation)", R"(%InstallDir%\Tool" translation)", "%InstallDir%"},
        {"no backslash after the macro", R"(%CE1%\Tool" translation)", R"(%CE1%Tool" translation)", "with a backslash"},
        {"a file name with a folder", R"(type="tool.exe")", R"(type="..\tool.exe")", "no plain file name"},
        {"a file name ending in a dot", R"(type="tool.exe")", R"(type="tool.")", "no plain file name"},
        {"a shortcut that is none", R"(type="Tool.lnk")", R"(type="Tool.exe")", "not named .lnk"},
        {"a shortcut to an absolute path", R"(value="%InstallDir%\tool.exe")", R"(value="\Windows\tool.exe")", "target"},
        {"a part it does not read", R"(<characteristic type="Registry">)", R"(<characteristic type="Uninstall">)", "\"Uninstall\""},
        {"a parm it does not read", R"(<parm name="NumFiles")", R"(<parm name="NumDisks")", "NumDisks"},
        {"a count that is wrong", R"(name="NumFiles" value="1")", R"(name="NumFiles" value="2")", "NumFiles says 2"},
        {"another phase", R"(value="install" />)", R"(value="uninstall" />)", "InstallPhase"},
        {"a name that cannot name a record", R"(value="Tool" />)", R"(value="To/ol" />)", "AppName"},
        {"no name", R"(<parm name="AppName" value="Tool" />)", "", "no AppName"},
        {"another root", R"(HKLM\SOFTWARE\Tool)", R"(HKCR\SOFTWARE\Tool)", "no root"},
        {"the installer's own list", R"(HKLM\SOFTWARE\Tool)", R"(HKLM\SOFTWARE\Apps\Other)", "installer's own list"},
        {"a number too large", R"(value="3" datatype)", R"(value="4294967296" datatype)", "no 32-bit number"},
        {"a datatype it does not write", R"(datatype="integer")", R"(datatype="binary")", "\"binary\""},
        {"another translation", R"(%CE4%" translation="install")", R"(%CE4%" translation="uninstall")", "translation"},
        {"an attribute it does not read", R"(<characteristic type="Extract">)", R"(<characteristic type="Extract" x="1">)", "attribute x"},
    };
    for (const Case& c : cases) {
        InstallDescription description;
        std::string problem;
        EXPECT_FALSE(Read(Replaced(c.from, c.to), &description, &problem)) << c.what;
        // A refusal alone is not enough: a case stopped by some other rule would pass without
        // having tested its own.
        EXPECT_NE(problem.find(c.reason), std::string::npos) << c.what << ": " << problem;
        // With position 0, rfind can match only at the very start, which makes this a starts-with
        // test.
        EXPECT_EQ(problem.rfind("line ", 0), 0u) << c.what << ": the line comes first: " << problem;
    }
    InstallDescription description;
    std::string problem;
    // The unchanged description has to read; otherwise the refusals above could come from kGood
    // itself and not from the replaced piece.
    EXPECT_TRUE(Read(kGood, &description, &problem)) << problem;
}

TEST(InstallDescriptionTest, TheXmlIsHeldToTheSubsetTheInstallerReads) {
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"an unclosed element", "<a><b></b>", "line 1: the element <a> is not closed"},
        {"another closing name", "<a>\n</b>", "line 2: <a> is closed by another name"},
        {"text inside", "<a>words</a>", "text inside <a>"},
        {"a document type", "<!DOCTYPE a><a/>", "a declaration the installer does not read"},
        {"a second root", "<a/><b/>", "something after the document's element"},
        {"a doubled attribute", R"(<a x="1" x="2"/>)", "given twice"},
        {"an unquoted value", "<a x=1/>", "without quotes"},
        {"an unknown reference", R"(<a x="&nbsp;"/>)", "unknown reference"},
        {"a reference to no character", R"(<a x="&#0;"/>)", "to no character"},
        {"bytes that are no UTF-8", "<a x=\"\xC0\xAF\"/>", "no text"},
        {"a control character", "<a\x01/>", "no text"},
        {"nested too deep", [] {
             // None of the 20 elements is closed, so the text is wrong in two ways. The expected
             // reason requires the depth to be refused on the way down, before the end of the text
             // shows the missing closing tags.
             std::string text;
             for (int i = 0; i < 20; ++i) text += "<a>";
             return text;
         }(), "nested deeper than 16"},
    };
    for (const Case& c : cases) {
        sim::device::XmlElement root;
        std::string problem;
        EXPECT_FALSE(sim::device::ParseXml(c.text, &root, &problem)) << c.what;
        EXPECT_NE(problem.find(c.reason), std::string::npos) << c.what << ": " << problem;
    }
    sim::device::XmlElement root;
    std::string problem;
    // One text gathers what has to be accepted: a byte order mark, the XML declaration, a comment
    // before the root, single quotes, and named and hexadecimal references.
    ASSERT_TRUE(sim::device::ParseXml("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- c -->\n<a x='&lt;&#x263A;&amp;'><b/></a>\n",
                                      &root, &problem)) << problem;
    EXPECT_EQ(*root.Attribute("x"), "<\xE2\x98\xBA&");
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children[0].line, 3);
}

}  // namespace
