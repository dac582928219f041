#include <gtest/gtest.h>

#include <string>

#include "Files/Support/Support_Murmur.h"

TEST(MurmurHash3, PublishedX86_32Vectors) {
    const struct {
        std::string bytes;
        uint32_t seed;
        uint32_t hash;
    } cases[] = {
        {"", 0, 0},
        {"", 1, 0x514E28B7u},
        {"", 0xFFFFFFFFu, 0x81F16F39u},
        {std::string("\xFF\xFF\xFF\xFF", 4), 0, 0x76293B50u},
        {std::string("\x21\x43\x65\x87", 4), 0, 0xF55B516Bu},
        {std::string("\x21\x43\x65\x87", 4), 0x5082EDEEu, 0x2362F9DEu},
        {"\x21\x43\x65", 0, 0x7E4A8634u},
        {"\x21\x43", 0, 0xA0F7B07Au},
        {"\x21", 0, 0x72661CF4u},
        {std::string(4, '\0'), 0, 0x2362F9DEu},
        {std::string(3, '\0'), 0, 0x85F0B427u},
        {std::string(2, '\0'), 0, 0x30F4C306u},
        {std::string(1, '\0'), 0, 0x514E28B7u},
        {"aaaa", 0x9747B28Cu, 0x5A97808Au},
        {"aaa", 0x9747B28Cu, 0x283E0130u},
        {"aa", 0x9747B28Cu, 0x5D211726u},
        {"a", 0x9747B28Cu, 0x7FA09EA6u},
        {"abcd", 0x9747B28Cu, 0xF0478627u},
        {"abc", 0x9747B28Cu, 0xC84A62DDu},
        {"ab", 0x9747B28Cu, 0x74875592u},
        {"Hello, world!", 0x9747B28Cu, 0x24884CBAu},
        {"\xCF\x80\xCF\x80\xCF\x80\xCF\x80\xCF\x80\xCF\x80\xCF\x80\xCF\x80", 0x9747B28Cu, 0xD58063C1u},
        {std::string(256, 'a'), 0x9747B28Cu, 0x37405BDCu},
        {"The quick brown fox jumps over the lazy dog", 0x9747B28Cu, 0x2FA826CDu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(MurmurHash3_32(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), c.seed), c.hash);
    }
}

TEST(MurmurHash3, StringHashIsSeedZeroOverTheTextsBytes) {
    EXPECT_EQ(String_Hash("abc"), 0xB3DD93FAu);
    EXPECT_EQ(String_Hash("The quick brown fox jumps over the lazy dog"), 0x2E4FF723u);
    EXPECT_EQ(String_Hash(""), 0u);
}
