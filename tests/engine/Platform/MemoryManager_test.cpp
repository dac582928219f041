#include <gtest/gtest.h>

#include <cstring>

#include "Platform/MemoryManager.h"

TEST(MemoryManager, ZeroSizeGivesNull) { EXPECT_EQ(QK_ALLOC(0), nullptr); }

TEST(MemoryManager, ZeroFillAndResizeKeepContents) {
    auto* bytes = static_cast<unsigned char*>(QK_ALLOC_ZERO(40));
    for (int i = 0; i < 40; ++i) ASSERT_EQ(bytes[i], 0);
    std::memset(bytes, 7, 40);
    bytes = static_cast<unsigned char*>(QK_REALLOC(bytes, 4000));
    for (int i = 0; i < 40; ++i) ASSERT_EQ(bytes[i], 7);
    QK_FREE(bytes);
}
