// The table of string numbers: the lookup is a binary search, so an entry
// added out of order would silently become unfindable. That every number the
// programs use is in the shipped language file with the right arguments is
// checked against the file itself (LanguageFileTest).
#include <gtest/gtest.h>

#include <cstring>

#include "config/StringNumbers.h"

namespace {

TEST(StringNumbers, EveryEntryIsFoundAtItsOwnPlaceAndTheTableIsSorted) {
    ASSERT_GT(StringNumberCount(), 0u);
    EXPECT_EQ(StringNumberAt(StringNumberCount()), nullptr);
    for (unsigned i = 0; i < StringNumberCount(); ++i) {
        const StringNumberInfo* entry = StringNumberAt(i);
        ASSERT_NE(entry, nullptr);
        if (i > 0) {
            EXPECT_LT(StringNumberAt(i - 1)->number, entry->number) << "at index " << i;
        }
        EXPECT_EQ(FindStringNumber(entry->number), entry) << entry->number;
        ASSERT_NE(entry->arguments, nullptr) << entry->number;
        if (entry->arguments == NOT_A_FORMAT) continue;
        for (const char* kind = entry->arguments; *kind != 0; ++kind)
            EXPECT_TRUE(std::strchr("isf", *kind) != nullptr) << entry->number << " has kind " << *kind;
    }
    // A number between two entries must not find a neighbour: the formatter
    // would take that entry's arguments for it.
    for (unsigned number = 0; number <= 0xFFFF; ++number) {
        const StringNumberInfo* found = FindStringNumber(static_cast<unsigned short>(number));
        if (found != nullptr) {
            EXPECT_EQ(found->number, number);
        }
    }
}

}  // namespace
