#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Code/Code_String.h"
#include "Files/ScriptObjects/JS_String16.h"

namespace {

std::vector<uint16_t> UnitsOf(const C_UTF16String& s) {
    return std::vector<uint16_t>(s.units, s.units + s.length);
}

std::string UTF8Of(const C_UTF16String& s, int32_t start, int32_t count) {
    RValue out;
    RValue_InitUndefined(&out);
    s.ToUTF8(&out, start, count);
    std::string text = RValue_GetCString(&out) != nullptr ? RValue_GetCString(&out) : "";
    RValue_Free(&out);
    return text;
}

// A UTF-16 string holding exactly the given units.
struct Units {
    explicit Units(std::initializer_list<uint16_t> list) : s("") {
        s.length = static_cast<int32_t>(list.size());
        s.units = new uint16_t[list.size()];
        std::copy(list.begin(), list.end(), s.units);
    }
    ~Units() {
        delete[] s.units;
        s.units = nullptr;
    }
    C_UTF16String s;
};

TEST(UTF16String, EncodingsOfOneToFourBytes) {
    // a, e acute, euro sign, grinning face.
    const C_UTF16String s("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(UnitsOf(s), (std::vector<uint16_t>{0x61, 0xE9, 0x20AC, 0xD83D, 0xDE00}));
    EXPECT_EQ(UTF8Of(s, 0, s.length), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(UTF8Of(s, 3, 2), "\xF0\x9F\x98\x80");

    const C_UTF16String cyrillic("\xD0\x94");
    EXPECT_EQ(UnitsOf(cyrillic), (std::vector<uint16_t>{0x0414}));

    const C_UTF16String empty("");
    EXPECT_EQ(empty.length, 0);
    EXPECT_EQ(empty.units, nullptr);
    EXPECT_EQ(empty.IndexOf(&empty, 0), 0);
}

TEST(UTF16String, TruncatedSequencesStopAtTheTerminator) {
    // A three-byte lead with one continuation byte: decoding must not read past the end.
    const C_UTF16String s("ab\xE2\x82");
    EXPECT_EQ(s.length, 3);
    EXPECT_EQ(s.units[0], 'a');

    UTF8_Reader reader{nullptr, "\xF0\x9F"};
    reader.Next();
    EXPECT_EQ(*reader.position, '\0');
    EXPECT_EQ(reader.Next(), 0);
}

TEST(UTF16String, UnitsBackToUTF8) {
    Units edges({0x007F, 0x07FF, 0xFFFF});
    EXPECT_EQ(UTF8Of(edges.s, 0, 3), "\x7F\xDF\xBF\xEF\xBF\xBF");

    Units pair({0xD900, 0xDC00});  // U+50000
    EXPECT_EQ(static_cast<unsigned char>(UTF8Of(pair.s, 0, 2)[0]), 0xF1);

    // A high surrogate before anything but a low one is dropped; alone at the end it stays.
    Units broken({0xD83D, 0x0041, 0xDE00, 0xD83D});
    EXPECT_EQ(UTF8Of(broken.s, 0, 4), "A\xED\xB8\x80\xED\xA0\xBD");
    // A pair cut by the range end keeps only its first half.
    Units face({0xD83D, 0xDE00});
    EXPECT_EQ(UTF8Of(face.s, 0, 1), "\xED\xA0\xBD");
    // Ranges beyond the units are clamped.
    EXPECT_EQ(UTF8Of(face.s, 1, 50), "\xED\xB8\x80");
}

TEST(UTF16String, IndexOf) {
    const C_UTF16String abc("abc");
    const C_UTF16String bc("bc");
    const C_UTF16String abcd("abcd");
    const C_UTF16String none("");
    EXPECT_EQ(abc.IndexOf(&bc, 0), 1);
    EXPECT_EQ(abc.IndexOf(&bc, 2), -1);
    EXPECT_EQ(abc.IndexOf(&abcd, 0), -1);
    EXPECT_EQ(abc.IndexOf(&none, 2), 2);
    EXPECT_EQ(abc.IndexOf(&none, 9), 3);
}

TEST(UTF16String, CodeUnitAtWithoutACopy) {
    RValue text;
    RValue_InitUndefined(&text);
    RValue_SetString(&text, "x\xF0\x9F\x98\x80y");
    EXPECT_EQ(UTF16_CodeUnitAt(&text, 0), 'x');
    EXPECT_EQ(UTF16_CodeUnitAt(&text, 1), 0xD83D);
    EXPECT_EQ(UTF16_CodeUnitAt(&text, 2), 0xDE00);
    EXPECT_EQ(UTF16_CodeUnitAt(&text, 3), 'y');
    EXPECT_EQ(UTF16_CodeUnitAt(&text, 4), 0);
    RValue_Free(&text);
}

TEST(UTF16String, AnOwnedCopyDiesWithItsValue) {
    static int destroyed = 0;
    struct Counted : C_UTF16String {
        Counted() : C_UTF16String("abc") {}
        ~Counted() override { ++destroyed; }
    };
    RValue owner;
    owner.owned = new Counted();
    owner.flags = RVALUE_FLAG_OWNED_POINTER;
    owner.kind = KIND_PTR;
    RValue_Free(&owner);
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
