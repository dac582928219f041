// String builtins. Positions and lengths count characters, 1-based; positions outside the
// string clamp or give the empty or not-found results instead of errors. Arguments are read
// with the string reader, so a number passed for a string is used in its text form.
#include "Files/Function/Function_String.h"
#include "Files/Function/Function_Text.h"

#include <wctype.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_String.h"
#include "Files/Code/Code_Text.h"
#include "Files/Function/Function_Locale.h"
#include "Files/Function/Function_MathBuiltins.h"
#include "Files/Function/Function_UTF8.h"
#include "Platform/MemoryManager.h"

namespace {

void ReturnString(RValue* result, const char* text) { RValue_SetString(result, text); }
void ReturnString(RValue* result, const std::string& text) { RValue_SetString(result, text.c_str()); }

// The bytes of the character that starts at p ("" at the end of the text).
std::string CharacterAt(const char* p) {
    const char* end = p;
    UTF8_Decode(&end);
    return std::string(p, static_cast<size_t>(end - p));
}

// The start of each character, then the terminating NUL: starts[k] is character k + 1.
std::vector<const char*> CharacterStarts(const char* text) {
    std::vector<const char*> starts;
    const char* p = text;
    while (*p != '\0') {
        starts.push_back(p);
        UTF8_Decode(&p);
    }
    starts.push_back(p);
    return starts;
}

// The start of the character at a 1-based position (positions below 1 mean 1), or the
// terminating NUL beyond the last character.
const char* AtPosition(const char* text, int32_t position) {
    return position < 1 ? text : UTF8_Skip(text, position - 1);
}

bool MatchesAt(const char* p, const char* needle, int32_t needleLength) {
    return UTF8_StrNCmp(p, needle, needleLength) == 0;
}

// Largest text a string value may hold, as for every other text block.
constexpr int64_t kTextMax = INT32_MAX;

void RaiseTextTooLarge(int64_t bytes) {
    Code_Error("Memory allocation failed: Attempting to allocate %llu bytes\n",
               static_cast<unsigned long long>(bytes));
}

// The number printed with "%<width>.<decimals>f", sized to the text however wide it is.
bool FormatFixed(double x, int64_t width, int64_t decimals, std::string* out) {
    // The fraction and the integer part of a double take at most decimals + 310 characters.
    const int64_t longest = (width > decimals + 310 ? width : decimals + 310) + 1;
    if (longest > kTextMax) {
        RaiseTextTooLarge(longest);
        return false;
    }
    char format[128];
    std::snprintf(format, sizeof format, "%%%d.%df", static_cast<int>(width),
                  static_cast<int>(decimals));
    const int length = std::snprintf(nullptr, 0, format, x);
    if (length < 0) {
        RaiseTextTooLarge(longest);
        return false;
    }
    out->assign(static_cast<size_t>(length), '\0');
    std::snprintf(out->data(), static_cast<size_t>(length) + 1, format, x);
    return true;
}

std::string KeepBytes(const char* text, bool (*keep)(char)) {
    std::string kept;
    for (const char* p = text; *p != '\0'; ++p) {
        if (keep(*p)) kept += *p;
    }
    return kept;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetterOrDigit(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c); }

// Case mapping under the user's locale: a letter of the source case goes through the mapping,
// every other character keeps its bytes.
std::string MapCase(const char* text, bool toUpper) {
    const locale_t loc = Locale_GetUser(LocalePurpose::CaseMapping);
    std::string mapped;
    const char* p = text;
    while (*p != '\0') {
        const char* start = p;
        const auto c = static_cast<wint_t>(UTF8_Decode(&p));
        wint_t m = c;
        if (toUpper && iswlower_l(c, loc)) m = towupper_l(c, loc);
        if (!toUpper && iswupper_l(c, loc)) m = towlower_l(c, loc);
        if (m == c) {
            mapped.append(start, static_cast<size_t>(p - start));
        } else {
            UTF8_Append(mapped, static_cast<uint32_t>(m));
        }
    }
    return mapped;
}

}  // namespace

// The text rendering of a value, as string() shows it, built in a 256-byte block that grows.
std::string String_RenderValue(const RValue* value) { return RValue_ToNewText(value, 256); }

double String_ByteAtDirect(const char* text, int position) {
    const size_t length = std::strlen(text);
    if (length == 0) return 0.0;
    size_t index = position < 1 ? 0 : static_cast<size_t>(position) - 1;
    if (index >= length) index = length - 1;
    return static_cast<uint8_t>(text[index]);
}

QK_BUILTIN(F_string) {
    CBuiltinArgs<1> a(argc, args);
    ReturnString(result, String_RenderValue(&a[0]));
}

QK_BUILTIN(F_string_format) {
    CBuiltinArgs<3> a(argc, args);
    if (RValue_KindOf(&a[0]) == KIND_STRING) {
        RValue_CopyAssign(result, &a[0]);
        return;
    }
    const double x = QKGetReal(a.Values(), 0);
    const int64_t total = QKGetInt32(a.Values(), 1);
    const int64_t decimals = QKGetInt32(a.Values(), 2);
    const int64_t d = decimals > 0 ? decimals : 0;
    const int64_t w = (total > 0 ? total : 0) + (d >= 1 ? d + 1 : 0);
    std::string text;
    if (FormatFixed(x, w, d, &text)) ReturnString(result, text);
}

QK_BUILTIN(F_chr) {
    CBuiltinArgs<1> a(argc, args);
    std::string text;
    UTF8_Append(text, static_cast<uint32_t>(QKGetInt32(a.Values(), 0)));
    ReturnString(result, text);
}

QK_BUILTIN(F_ansi_char) {
    CBuiltinArgs<1> a(argc, args);
    const char text[2] = {static_cast<char>(QKGetInt32(a.Values(), 0) & 0xFF), '\0'};
    ReturnString(result, text);
}

QK_BUILTIN(F_ord) {
    CBuiltinArgs<1> a(argc, args);
    const char* text = QKGetString(a.Values(), 0);
    Builtin_ReturnReal(result, UTF8_Decode(&text));
}

QK_BUILTIN(F_string_length) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, UTF8_Length(QKGetString(a.Values(), 0)));
}

QK_BUILTIN(F_string_byte_length) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, static_cast<double>(std::strlen(QKGetString(a.Values(), 0))));
}

QK_BUILTIN(F_string_char_at) {
    CBuiltinArgs<2> a(argc, args);
    const char* text = QKGetString(a.Values(), 0);
    const int32_t position = QKGetInt32(a.Values(), 1);
    ReturnString(result, CharacterAt(AtPosition(text, position)));
}

QK_BUILTIN(F_string_ord_at) {
    CBuiltinArgs<2> a(argc, args);
    const char* text = QKGetString(a.Values(), 0);
    const int32_t position = QKGetInt32(a.Values(), 1);
    const char* p = AtPosition(text, position);
    Builtin_ReturnReal(result, *p == '\0' ? -1.0 : UTF8_Decode(&p));
}

QK_BUILTIN(F_string_byte_at) {
    CBuiltinArgs<2> a(argc, args);
    const char* text = QKGetString(a.Values(), 0);
    Builtin_ReturnReal(result, String_ByteAtDirect(text, QKGetInt32(a.Values(), 1)));
}

QK_BUILTIN(F_string_set_byte_at) {
    CBuiltinArgs<3> a(argc, args);
    std::string text = QKGetString(a.Values(), 0);
    const int32_t position = QKGetInt32(a.Values(), 1);
    const int32_t value = QKGetInt32(a.Values(), 2);
    if (position < 1 || static_cast<size_t>(position) > text.size()) {
        // The unchanged copy is the result when the error returns.
        ReturnString(result, text);
        Code_Error("string_set_byte_at : index beyond end of string");
        return;
    }
    text[static_cast<size_t>(position) - 1] = static_cast<char>(value & 0xFF);
    ReturnString(result, text);
}

QK_BUILTIN(F_string_copy) {
    CBuiltinArgs<3> a(argc, args);
    const char* text = QKGetString(a.Values(), 0);
    const int32_t position = QKGetInt32(a.Values(), 1);
    const int32_t count = QKGetInt32(a.Values(), 2);
    if (count <= 0) {
        ReturnString(result, "");
        return;
    }
    const char* from = AtPosition(text, position);
    const char* to = UTF8_Skip(from, count);
    ReturnString(result, std::string(from, static_cast<size_t>(to - from)));
}

QK_BUILTIN(F_string_delete) {
    CBuiltinArgs<3> a(argc, args);
    std::string text = QKGetString(a.Values(), 0);
    const int32_t position = QKGetInt32(a.Values(), 1);
    const int32_t count = QKGetInt32(a.Values(), 2);
    UTF8_DeleteChars(text.data(), position, count);
    ReturnString(result, text.c_str());
}

QK_BUILTIN(F_string_insert) {
    CBuiltinArgs<3> a(argc, args);
    const char* insert = QKGetString(a.Values(), 0);
    const char* text = QKGetString(a.Values(), 1);
    const int32_t position = QKGetInt32(a.Values(), 2);
    const char* at = AtPosition(text, position);
    std::string built(text, static_cast<size_t>(at - text));
    built += insert;
    built += at;
    ReturnString(result, built);
}

QK_BUILTIN(F_string_pos) {
    CBuiltinArgs<2> a(argc, args);
    const char* needle = QKGetString(a.Values(), 0);
    const char* text = QKGetString(a.Values(), 1);
    Builtin_ReturnReal(result, UTF8_IndexOf(needle, text) + 1);
}

QK_BUILTIN(F_string_pos_ext) {
    CBuiltinArgs<3> a(argc, args);
    const char* needle = QKGetString(a.Values(), 0);
    const char* text = QKGetString(a.Values(), 1);
    const int32_t start = QKGetInt32(a.Values(), 2);
    Builtin_ReturnReal(result, 0.0);
    if (start < 0) return;
    const int32_t needleLength = UTF8_Length(needle);
    // The first `start` characters are only counted, the later ones compared.
    const char* p = text;
    for (int32_t index = 0; *p != '\0'; ++index) {
        if (index >= start && MatchesAt(p, needle, needleLength)) {
            Builtin_ReturnReal(result, index + 1);
            return;
        }
        UTF8_Decode(&p);
    }
}

QK_BUILTIN(F_string_last_pos) {
    CBuiltinArgs<2> a(argc, args);
    const char* needle = QKGetString(a.Values(), 0);
    const char* text = QKGetString(a.Values(), 1);
    const std::vector<const char*> starts = CharacterStarts(text);
    const int32_t needleLength = UTF8_Length(needle);
    Builtin_ReturnReal(result, 0.0);
    for (int32_t position = static_cast<int32_t>(starts.size()) - 1; position >= 1; --position) {
        if (MatchesAt(starts[position - 1], needle, needleLength)) {
            Builtin_ReturnReal(result, position);
            return;
        }
    }
}

QK_BUILTIN(F_string_last_pos_ext) {
    CBuiltinArgs<3> a(argc, args);
    const char* needle = QKGetString(a.Values(), 0);
    const char* text = QKGetString(a.Values(), 1);
    const int32_t start = QKGetInt32(a.Values(), 2);
    Builtin_ReturnReal(result, 0.0);
    const std::vector<const char*> starts = CharacterStarts(text);
    const int32_t textLength = static_cast<int32_t>(starts.size()) - 1;
    const int32_t needleLength = UTF8_Length(needle);
    if (start <= 0 || textLength < needleLength) return;
    // The last place a match can begin is one past the text's length minus the needle's.
    const int32_t from = start < textLength - needleLength + 1 ? start : textLength - needleLength + 1;
    for (int32_t position = from; position >= 1; --position) {
        if (MatchesAt(starts[position - 1], needle, needleLength)) {
            Builtin_ReturnReal(result, position);
            return;
        }
    }
}

QK_BUILTIN(F_string_count) {
    CBuiltinArgs<2> a(argc, args);
    const char* needle = QKGetString(a.Values(), 0);
    const char* text = QKGetString(a.Values(), 1);
    int32_t count = 0;
    // Each search resumes one character after the start of the last match, so overlapping
    // occurrences count.
    for (const char* p = text; *p != '\0';) {
        const char* found = UTF8_FindSubstring(p, needle);
        if (found == nullptr) break;
        ++count;
        p = found;
        UTF8_Decode(&p);
    }
    Builtin_ReturnReal(result, count);
}

QK_BUILTIN(F_string_replace) {
    CBuiltinArgs<3> a(argc, args);
    const char* text = QKGetString(a.Values(), 0);
    const char* needle = QKGetString(a.Values(), 1);
    const char* replacement = QKGetString(a.Values(), 2);
    ReturnString(result, String_Replace(text, needle, replacement, false));
}

QK_BUILTIN(F_string_replace_all) {
    CBuiltinArgs<3> a(argc, args);
    const char* text = QKGetString(a.Values(), 0);
    const char* needle = QKGetString(a.Values(), 1);
    const char* replacement = QKGetString(a.Values(), 2);
    ReturnString(result, String_Replace(text, needle, replacement, true));
}

QK_BUILTIN(F_string_lower) {
    CBuiltinArgs<1> a(argc, args);
    ReturnString(result, MapCase(QKGetString(a.Values(), 0), false));
}

QK_BUILTIN(F_string_upper) {
    CBuiltinArgs<1> a(argc, args);
    ReturnString(result, MapCase(QKGetString(a.Values(), 0), true));
}

QK_BUILTIN(F_string_repeat) {
    CBuiltinArgs<2> a(argc, args);
    const int32_t count = QKGetInt32(a.Values(), 1);
    ScopedRValue text;
    const RValue* source = &a[0];
    if (RValue_KindOf(source) != KIND_STRING) {
        RValue_InitString(&text.value, QKGetString(a.Values(), 0));
        source = &text.value;
    }
    Builtin_ReturnReal(result, count);
    String_RepeatByNumber(result, source);
}

QK_BUILTIN(F_string_letters) {
    CBuiltinArgs<1> a(argc, args);
    ReturnString(result, KeepBytes(QKGetString(a.Values(), 0), IsAsciiLetter));
}

QK_BUILTIN(F_string_digits) {
    CBuiltinArgs<1> a(argc, args);
    ReturnString(result, KeepBytes(QKGetString(a.Values(), 0), IsAsciiDigit));
}

QK_BUILTIN(F_string_lettersdigits) {
    CBuiltinArgs<1> a(argc, args);
    ReturnString(result, KeepBytes(QKGetString(a.Values(), 0), IsAsciiLetterOrDigit));
}

QK_BUILTIN(F_string_hash_to_newline) {
    // Older texts mark line breaks with '#'; "\#" keeps the '#' (and its backslash).
    CBuiltinArgs<1> a(argc, args);
    const std::string text = RValue_KindOf(&a[0]) == KIND_STRING
                                 ? std::string(QKGetString(a.Values(), 0))
                                 : String_RenderValue(&a[0]);
    std::string converted;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '#' && (i == 0 || text[i - 1] != '\\')) {
            converted += "\r\n";
        } else {
            converted += text[i];
        }
    }
    ReturnString(result, converted);
}
