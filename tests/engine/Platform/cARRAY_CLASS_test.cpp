#include <gtest/gtest.h>

#include "Platform/cARRAY_CLASS.h"

namespace {

struct Counted {
    static inline int destroyed = 0;
    ~Counted() { ++destroyed; }
};

}  // namespace

TEST(cARRAY_CLASS, AddFirstFreeFillsHolesThenAppendsGrowingByTheStep) {
    cARRAY_CLASS_NO_DELETE<int> slots(4);
    int a = 0, b = 1, c = 2, d = 3, e = 4, f = 5;
    EXPECT_EQ(slots.AddFirstFree(&a), 0);
    EXPECT_EQ(slots.Length(), 4);
    EXPECT_EQ(slots.AddFirstFree(&b), 1);
    EXPECT_EQ(slots.AddFirstFree(&c), 2);
    slots.Set(1, nullptr);
    EXPECT_EQ(slots.AddFirstFree(&d), 1);  // the hole below the used count
    EXPECT_EQ(slots.AddFirstFree(&e), 3);
    EXPECT_EQ(slots.AddFirstFree(&f), 4);  // full: grows by 4
    EXPECT_EQ(slots.Length(), 8);
    EXPECT_EQ(slots.m_used, 5);
    EXPECT_EQ(slots.Get(4), &f);
    EXPECT_EQ(slots.Get(5), nullptr);
    EXPECT_EQ(slots.Get(8), nullptr);
}

TEST(cARRAY_CLASS, AddFirstFreeNeverOverwritesASetSlot) {
    cARRAY_CLASS_NO_DELETE<int> array;
    int a = 0, b = 1;
    array.SetLength(3);
    array.Set(0, &a);
    EXPECT_EQ(array.AddFirstFree(&b), 1);
    EXPECT_EQ(array.Get(0), &a);
}

TEST(cARRAY_CLASS, SetLengthReleasesElementsByKind) {
    Counted::destroyed = 0;
    {
        cARRAY_CLASS<Counted> owning;
        owning.SetLength(3);
        owning.Set(0, new Counted);
        owning.Set(2, new Counted);
        owning.SetLength(3);  // the same length does nothing
        EXPECT_EQ(owning.Get(2) != nullptr, true);
        owning.SetLength(5);  // keeps the elements, new slots empty
        EXPECT_NE(owning.Get(0), nullptr);
        EXPECT_EQ(owning.Get(4), nullptr);
        owning.SetLength(0);
        EXPECT_EQ(Counted::destroyed, 2);
        EXPECT_EQ(owning.Length(), 0);
        EXPECT_EQ(owning.m_elements, nullptr);
    }
    Counted kept;
    {
        cARRAY_CLASS_NO_DELETE<Counted> forgetting;
        forgetting.SetLength(1);
        forgetting.Set(0, &kept);
        forgetting.SetLength(0);
    }
    EXPECT_EQ(Counted::destroyed, 2);
}

TEST(cARRAY_CLASS, MemoryArrayFreesOnlyTheMemoryManagersBlocks) {
    MemoryManager_Init();
    static char insideGameData[] = "name in the file image";
    auto* poolElement = static_cast<char*>(QK_ALLOC(8));
    auto* heapBlock = static_cast<char*>(QK_ALLOC(2000));
    ASSERT_TRUE(MemoryManager_Owns(poolElement));
    ASSERT_TRUE(MemoryManager_Owns(heapBlock));
    ASSERT_FALSE(MemoryManager_Owns(insideGameData));
    cARRAY_MEMORY<char> names;
    names.SetLength(3);
    names.Set(0, insideGameData);
    names.Set(1, poolElement);
    names.Set(2, heapBlock);
    names.SetLength(0);  // frees both of the allocator's blocks; a leak shows under LeakSanitizer
    EXPECT_STREQ(insideGameData, "name in the file image");
}
