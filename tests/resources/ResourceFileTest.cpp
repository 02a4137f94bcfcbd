#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "ResFile.h"

namespace {

using resfile::Dword;
using resfile::Name;
using resfile::Resource;
using resfile::Word;

// ---- the reader itself, on a small hand-made file ----

struct ResWriter {
    std::vector<uint8_t> bytes;

    void Put16(uint16_t v) { bytes.push_back(v & 0xFF), bytes.push_back(v >> 8); }
    void Put32(uint32_t v) { Put16(v & 0xFFFF), Put16(v >> 16); }
    void PutName(const Name& name) {
        if (name.numeric) {
            Put16(0xFFFF), Put16(name.id);
        } else {
            for (wchar_t c : name.text) Put16(static_cast<uint16_t>(c));
            Put16(0);
        }
    }
    void Pad() { while (bytes.size() % 4) bytes.push_back(0); }
    void Add(const Name& type, const Name& name, const std::vector<uint8_t>& data, uint16_t language = 0x0409) {
        size_t start = bytes.size();
        Put32(static_cast<uint32_t>(data.size()));
        Put32(0);  // header size, filled in below
        PutName(type);
        PutName(name);
        Pad();
        Put32(0), Put16(0x1030), Put16(language), Put32(0), Put32(0);
        uint32_t headerSize = static_cast<uint32_t>(bytes.size() - start);
        for (int i = 0; i < 4; ++i) bytes[start + 4 + i] = (headerSize >> (8 * i)) & 0xFF;
        bytes.insert(bytes.end(), data.begin(), data.end());
        Pad();
    }
};

ResWriter SmallFile() {
    ResWriter w;
    w.Add(Name::Id(0), Name::Id(0), {});
    // A text name of odd length pads the header; three data bytes pad the entry.
    w.Add(Name::Text(L"CEUX"), Name::Text(L"ABC"), {1, 2, 3});
    w.Add(Name::Id(14), Name::Id(105), {9, 8}, 0x0407);
    return w;
}

TEST(ResFileReader, ReadsTextAndNumberNamesAcrossPadding) {
    std::vector<Resource> resources;
    std::string error;
    ASSERT_TRUE(resfile::Parse(SmallFile().bytes, &resources, &error)) << error;
    ASSERT_EQ(resources.size(), 2u) << "the leading empty entry is not a resource";
    const Resource* text = resfile::Find(resources, Name::Text(L"CEUX"), Name::Text(L"ABC"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->data, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(text->memoryFlags, 0x1030);
    const Resource* number = resfile::Find(resources, Name::Id(14), Name::Id(105));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->data, (std::vector<uint8_t>{9, 8}));
    EXPECT_EQ(number->language, 0x0407);
    EXPECT_EQ(resfile::Find(resources, Name::Id(14), Name::Text(L"105")), nullptr)
        << "a text name never matches a number";
}

TEST(ResFileReader, RejectsDamagedFiles) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> full = SmallFile().bytes;
    std::vector<uint8_t> cutInData(full.begin(), full.end() - 3);  // inside the last entry's two data bytes
    std::vector<uint8_t> cutInHeader(full.begin(), full.begin() + 40);
    ResWriter noMarker;
    noMarker.Add(Name::Id(14), Name::Id(105), {9, 8});
    std::vector<uint8_t> hugeHeader = full;
    hugeHeader[36] = 0xFF;  // header size of the second entry
    const Case cases[] = {
        {"empty", {}},
        {"cut inside the data", cutInData},
        {"cut inside a header", cutInHeader},
        {"no leading empty entry", noMarker.bytes},
        {"header larger than the file", hugeHeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Resource> resources;
        std::string error;
        EXPECT_FALSE(resfile::Parse(c.bytes, &resources, &error));
        EXPECT_FALSE(error.empty());
    }
}

// ---- the programs' compiled resources ----

#if defined(MORVIK_SERVICE_RES_PATH) && defined(MORVIK_SETTINGS_RES_PATH)

struct ExpectedIcon {
    uint16_t id;
    std::set<int> sizes;
};

// A program's compiled resource file and the icons it must carry, by the
// numbers the programs and the shell registrations use.
struct ProgramResourceFile {
    const char* name;
    const char* path;
    std::vector<ExpectedIcon> icons;
};

const ProgramResourceFile kResourceFiles[] = {
    {"service",
     MORVIK_SERVICE_RES_PATH,
     {
         {105, {16, 32, 48}},  // the service; the splash window draws it at 48
         {11000, {16, 32}},    // close mark of the task manager
         {11001, {16, 32}},    // memory
         {11002, {16, 32}},    // battery
         {11003, {16, 32}},    // "Today"
         {11004, {16, 32}},    // keep-awake notice
         {10001, {16, 32}},    // volume up
         {10002, {16, 32}},    // volume down
         {10003, {16, 32}},    // green key
         {10004, {16, 32}},    // red key
         {10005, {16, 32}},    // action key
         {10006, {16, 32}},    // record key
     }},
    {"settings",
     MORVIK_SETTINGS_RES_PATH,
     {
         {105, {16, 32, 48}},  // the splash window and the about box
         {10000, {16, 32}},    // any button; also the icon of the program's shell registrations
         {10001, {16, 32}},    // volume up
         {10002, {16, 32}},    // volume down
         {10003, {16, 32}},    // Talk
         {10004, {16, 32}},    // End
         {10005, {16, 32}},    // the Windows key
         {10006, {16, 32}},    // F6 with the Win modifier: the record key
         {10007, {16, 32}},    // Enter: the action key
     }},
};

struct ProgramResources : ::testing::TestWithParam<ProgramResourceFile> {
    std::vector<Resource> resources;

    void SetUp() override {
        std::ifstream file(GetParam().path, std::ios::binary);
        ASSERT_TRUE(file) << "cannot open " << GetParam().path;
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::string error;
        ASSERT_TRUE(resfile::Parse(bytes, &resources, &error)) << GetParam().path << ": " << error;
    }
};

// Every icon is a group whose images are 32-bit bitmaps with an alpha channel
// and a mask that agrees with it, at exactly the listed sizes; no image is
// left over or shared, and there are no other icons.
TEST_P(ProgramResources, EveryIconHasItsSizesAsAlphaBitmaps) {
    std::map<uint16_t, int> imageUses;
    for (const Resource& r : resources)
        if (r.type.numeric && r.type.id == resfile::kTypeIcon) {
            ASSERT_TRUE(r.name.numeric);
            imageUses[r.name.id] = 0;
        }
    std::set<uint16_t> groups;
    for (const Resource& r : resources)
        if (r.type.numeric && r.type.id == resfile::kTypeGroupIcon) groups.insert(r.name.numeric ? r.name.id : 0);
    std::set<uint16_t> expectedGroups;
    for (const ExpectedIcon& icon : GetParam().icons) expectedGroups.insert(icon.id);
    EXPECT_EQ(groups, expectedGroups);

    for (const ExpectedIcon& icon : GetParam().icons) {
        SCOPED_TRACE("icon " + std::to_string(icon.id));
        const Resource* group = resfile::Find(resources, Name::Id(resfile::kTypeGroupIcon), Name::Id(icon.id));
        ASSERT_NE(group, nullptr);
        const std::vector<uint8_t>& g = group->data;
        ASSERT_GE(g.size(), 6u);
        EXPECT_EQ(Word(g, 0), 0);
        EXPECT_EQ(Word(g, 2), 1) << "resource type 1 is an icon";
        const size_t count = Word(g, 4);
        ASSERT_EQ(g.size(), 6 + 14 * count);
        std::set<int> sizes;
        for (size_t i = 0; i < count; ++i) {
            const size_t e = 6 + 14 * i;
            const int width = g[e] ? g[e] : 256, height = g[e + 1] ? g[e + 1] : 256;
            SCOPED_TRACE("image " + std::to_string(width) + "x" + std::to_string(height));
            EXPECT_EQ(width, height);
            sizes.insert(width);
            EXPECT_EQ(Word(g, e + 4), 1) << "planes";
            EXPECT_EQ(Word(g, e + 6), 32) << "bits per pixel";
            const uint16_t imageId = Word(g, e + 12);
            const Resource* image = resfile::Find(resources, Name::Id(resfile::kTypeIcon), Name::Id(imageId));
            ASSERT_NE(image, nullptr) << "image " << imageId << " is missing";
            ++imageUses[imageId];
            const std::vector<uint8_t>& d = image->data;
            EXPECT_EQ(Dword(g, e + 8), d.size()) << "the group's byte count";

            // BITMAPINFOHEADER, the colour rows, then the mask rows.
            const size_t maskStride = (width + 31) / 32 * 4;
            ASSERT_EQ(d.size(), 40 + size_t(width) * height * 4 + maskStride * height);
            EXPECT_EQ(Dword(d, 0), 40u);
            EXPECT_EQ(static_cast<int32_t>(Dword(d, 4)), width);
            EXPECT_EQ(static_cast<int32_t>(Dword(d, 8)), 2 * height) << "colour and mask together";
            EXPECT_EQ(Word(d, 14), 32);
            EXPECT_EQ(Dword(d, 16), 0u) << "uncompressed";
            int transparent = 0, opaque = 0, maskDisagrees = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const uint8_t alpha = d[40 + (size_t(y) * width + x) * 4 + 3];
                    const size_t maskByte = 40 + size_t(width) * height * 4 + y * maskStride + x / 8;
                    const bool masked = d[maskByte] & (0x80 >> (x % 8));
                    transparent += alpha == 0;
                    opaque += alpha == 255;
                    maskDisagrees += masked != (alpha == 0);
                }
            EXPECT_GT(transparent, 0) << "the picture has a transparent surround";
            EXPECT_GT(opaque, width * height / 8) << "the picture is drawn, opaque";
            EXPECT_EQ(maskDisagrees, 0) << "the mask hides exactly the fully transparent pixels";
        }
        EXPECT_EQ(sizes, icon.sizes);
    }
    for (const auto& [imageId, uses] : imageUses) EXPECT_EQ(uses, 1) << "image " << imageId;
}

TEST_P(ProgramResources, DeclaresItselfHighResolutionAware) {
    const Resource* aware = resfile::Find(resources, Name::Text(L"CEUX"), Name::Text(L"HI_RES_AWARE"));
    ASSERT_NE(aware, nullptr);
    ASSERT_EQ(aware->data.size(), 2u) << "a 16-bit value";
    EXPECT_EQ(Word(aware->data, 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramResources, ::testing::ValuesIn(kResourceFiles),
                         [](const ::testing::TestParamInfo<ProgramResourceFile>& info) { return info.param.name; });

#else

TEST(ProgramResources, CompiledFilesAreConfigured) {
    GTEST_SKIP() << "MORVIK_SERVICE_RES_PATH or MORVIK_SETTINGS_RES_PATH is not defined: the compiled resources are not checked";
}

#endif

}  // namespace
