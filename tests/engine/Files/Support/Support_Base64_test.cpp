#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Files/Support/Support_Base64.h"

namespace {

std::string Encode(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '?');
    Base64_Encode(bytes.data(), static_cast<int32_t>(bytes.size()), out.data());
    EXPECT_EQ(out.back(), '\0');
    out.pop_back();
    return out;
}

std::string Decode(const char* text, int32_t size = 64) {
    std::string out(size, '?');
    int32_t written = Base64_Decode(text, out.data(), size);
    EXPECT_LT(written, size);
    EXPECT_EQ(out[written], '\0');
    return out.substr(0, written);
}

}  // namespace

TEST(Base64, Rfc4648Vectors) {
    const struct {
        const char* bytes;
        const char* text;
    } cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(Encode(c.bytes), c.text);
        EXPECT_EQ(Decode(c.text), c.bytes);
        EXPECT_EQ(Base64_DecodedLength(c.text), static_cast<int32_t>(std::strlen(c.bytes)));
    }
}

TEST(Base64, EveryByteValueRoundTrips) {
    std::string bytes;
    for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
    std::string text = Encode(bytes);
    EXPECT_EQ(text.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(Decode(text.c_str(), 300), bytes);
}

TEST(Base64, DecodingStopsAtPaddingOrForeignCharacters) {
    EXPECT_EQ(Decode("Zg==Zm9v"), "f");
    EXPECT_EQ(Decode("Zm9v*YmFy"), "foo");
    EXPECT_EQ(Decode("Zm9v\nYmFy"), "foo");
    EXPECT_EQ(Decode(""), "");
}

TEST(Base64, DecodingWritesAtMostSizeMinusOneBytes) {
    EXPECT_EQ(Decode("Zm9vYmFy", 4), "foo");
    EXPECT_EQ(Decode("Zm9vYmFy", 1), "");
    char untouched = 'x';
    EXPECT_EQ(Base64_Decode("Zm9v", &untouched, 0), 0);
    EXPECT_EQ(untouched, 'x');
}

TEST(Base64, DecodedLengthCountsTheLastGroupsAlphabetCharacters) {
    EXPECT_EQ(Base64_DecodedLength("Zm9vYmFyZg"), 7);  // unpadded last group
    EXPECT_EQ(Base64_DecodedLength("Zm9vYmE"), 5);
    EXPECT_EQ(Base64_DecodedLength("Z"), 0);
    EXPECT_EQ(Base64_DecodedLength(nullptr), 0);
}
