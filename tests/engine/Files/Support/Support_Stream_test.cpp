#include <gtest/gtest.h>

#include "Files/Support/Support_Stream.h"

TEST(CStream, ConstructorAllocatesTheCapacity) {
    CStream empty(0);
    EXPECT_EQ(empty.m_bytes, nullptr);
    EXPECT_EQ(empty.m_capacity, 0);

    CStream stream(16);
    ASSERT_NE(stream.m_bytes, nullptr);
    EXPECT_EQ(stream.m_capacity, 16);
    EXPECT_EQ(stream.m_position, 0);
    EXPECT_FALSE(stream.m_external);
    stream.m_position = 5;
    stream.Free();
    EXPECT_EQ(stream.m_bytes, nullptr);
    EXPECT_EQ(stream.m_capacity, 0);
    EXPECT_EQ(stream.m_position, 0);
}

TEST(CStream, ReadHexTakesTheLeadingPairsInEitherCase) {
    CStream stream(4);
    stream.m_position = 3;
    stream.ReadHex("01aBFf7g99");
    ASSERT_EQ(stream.m_capacity, 3);
    EXPECT_EQ(stream.m_position, 0);
    EXPECT_EQ(stream.m_bytes[0], 0x01);
    EXPECT_EQ(stream.m_bytes[1], 0xAB);
    EXPECT_EQ(stream.m_bytes[2], 0xFF);

    stream.ReadHex("ABC");  // the lone last digit is not a pair
    ASSERT_EQ(stream.m_capacity, 1);
    EXPECT_EQ(stream.m_bytes[0], 0xAB);

    stream.ReadHex("zz");
    EXPECT_EQ(stream.m_capacity, 0);
    EXPECT_EQ(stream.m_bytes, nullptr);
}

TEST(CStream, ReadHexNeverResizesSomeoneElsesBytes) {
    uint8_t outside[2] = {7, 7};
    CStream stream(0);
    stream.m_external = true;
    stream.m_bytes = outside;
    stream.m_capacity = 2;
    stream.ReadHex("0A0B0C");
    EXPECT_FALSE(stream.m_external);
    ASSERT_NE(stream.m_bytes, outside);
    EXPECT_EQ(stream.m_capacity, 3);
    EXPECT_EQ(stream.m_bytes[2], 0x0C);
    EXPECT_EQ(outside[0], 7);

    CStream viewer(0);
    viewer.m_external = true;
    viewer.m_bytes = outside;
    viewer.m_capacity = 2;
    viewer.Free();  // forgets the bytes without freeing them
    EXPECT_EQ(viewer.m_bytes, nullptr);
}
