// String formatting: sfmt fills the "%" placeholders of a format with its further arguments,
// string_format_auto prints a number short, concat and string_left_pad_zero build small texts,
// array_join joins an array's elements and string_split1 cuts a text into a list. The two that
// run often (sfmt, array_join) assemble their result in a shared growable buffer, and sfmt
// splits each distinct format once and keeps its pieces for the rest of the game.
#include <string>
#include <string_view>

#include "game/09_startup/Startup.h"
#include "game/shared/Shared.h"

using tsl::global;
using tsl::Value;

namespace {

// Appends the format's pieces (the texts around each "%") to the piece array; the count.
int SfmtSplit(Value& pieces, const Value& format) {
    int count = 0;
    Value rest = format;
    for (Value at = fn::string_pos("%", rest); at > 0; at = fn::string_pos("%", rest)) {
        pieces[count++] = fn::string_copy(rest, 1, at - 1);
        rest = fn::string_delete(rest, 1, at);
    }
    pieces[count++] = rest;
    return count;
}

// Writes a text into a buffer as raw bytes, unless it is empty.
void FormatWriteText(const Value& buffer, const Value& text) {
    if (text != "") fn::buffer_write(buffer, k::buffer_text, text);
}

// The zero-terminated text assembled in the buffer from its start.
Value FormatFinish(const Value& buffer) {
    fn::buffer_write(buffer, k::buffer_u8, 0);
    fn::buffer_seek(buffer, k::buffer_seek_start, 0);
    return fn::buffer_read(buffer, k::buffer_string);
}

}  // namespace

// The i-th "%" takes argument i; a placeholder without an argument vanishes, arguments past the
// last placeholder are ignored, and "%%" is two placeholders. Numbers print through
// string_format_auto, everything else through string. A format that is not a string is taken
// as its string text.
TSL_SCRIPT(sfmt) {
    const Value format = fn::is_string(args[0]) ? args[0] : fn::string(args[0]);
    Value pieces = fn::ds_map_find_value(global[g::sfmt_map], format);
    Value n;
    if (fn::is_undefined(pieces)) {
        // Cached at once: the map holds the array itself, so the pieces land in the cache.
        pieces = tsl::MakeArray({});
        fn::ds_map_set(global[g::sfmt_map], format, pieces);
        n = SfmtSplit(pieces, format);
    } else {
        n = fn::array_length(pieces);
    }
    const Value buffer = global[g::sfmt_buf];
    fn::buffer_seek(buffer, k::buffer_seek_start, 0);
    fn::buffer_write(buffer, k::buffer_text, pieces[0]);
    for (Value i = 1; i < n; i += 1) {
        if (i < args.Count()) {
            const Value argument = args[i.Int()];
            FormatWriteText(buffer, fn::is_real(argument) ? fn::string_format_auto(argument) : fn::string(argument));
        }
        FormatWriteText(buffer, pieces[i]);
    }
    return FormatFinish(buffer);
}

// Sixteen decimals, then trailing zeros and a bare point trimmed: 10 stays "10", 1/3 gives
// "0.3333333333333333", 1.1 keeps all sixteen decimals.
// The text's bytes are scanned in place: sfmt formats every number through here.
TSL_SCRIPT(string_format_auto) {
    const Value s = fn::string_format(args[0], 0, 16);
    const std::string_view text(s.Text());
    size_t i = text.size();
    while (i > 0 && text[i - 1] == '0') --i;
    if (i > 0 && text[i - 1] == '.') --i;
    return fn::string_copy(s, 1, static_cast<double>(i));
}

TSL_SCRIPT(concat) {
    Value joined = "";
    for (int i = 0; i < args.Count(); ++i) joined += fn::string(args[i]);
    return joined;
}

// Leading zeros up to the length; a longer text is never cut, a minus sign is a character like
// any other.
TSL_SCRIPT(string_left_pad_zero) {
    Value s = fn::string(args[0]);
    const int zeros = (args[1] - fn::string_length(s)).Int();
    for (int i = 0; i < zeros; ++i) s = Value("0") + s;
    return s;
}

// An empty array gives the empty string without touching the buffer; the buffer is made by the
// first join of a non-empty array and reused after.
TSL_SCRIPT(array_join) {
    Value array = args[0];
    const Value separator = args[1];
    const Value n = fn::array_length(array);
    if (n == 0) return "";
    if (fn::is_undefined(global[g::array_join_buf])) {
        global[g::array_join_buf] = fn::buffer_create(128, k::buffer_grow, 1);
    } else {
        fn::buffer_seek(global[g::array_join_buf], k::buffer_seek_start, 0);
    }
    const Value buffer = global[g::array_join_buf];
    fn::buffer_write(buffer, k::buffer_text, fn::string(array[0]));
    for (Value i = 1; i < n; i += 1) {
        fn::buffer_write(buffer, k::buffer_text, separator);
        fn::buffer_write(buffer, k::buffer_text, fn::string(array[i]));
    }
    return FormatFinish(buffer);
}

// The parts between separators, leading, trailing and consecutive ones giving empty parts; an
// empty separator leaves the text whole. A list passed in is emptied and filled. The text is
// scanned once from front to back, so long replay and console texts cut in linear time.
TSL_SCRIPT(string_split1) {
    const Value text = args[0];
    const Value separator = args[1];
    const Value list = args.Count() > 2 ? args[2] : fn::ds_list_create();
    fn::ds_list_clear(list);
    // The builtin's reading of the two texts: a kind it cannot read raises its error here.
    fn::string_pos(separator, text);
    const Value whole = fn::string(text);
    const Value cut = fn::string(separator);
    const std::string_view whole_text(whole.Text());
    const std::string_view sep(cut.Text());
    size_t from = 0;
    if (!sep.empty()) {
        for (size_t at = whole_text.find(sep); at != std::string_view::npos; at = whole_text.find(sep, from)) {
            fn::ds_list_add(list, std::string(whole_text.substr(from, at - from)).c_str());
            from = at + sep.size();
        }
    }
    fn::ds_list_add(list, std::string(whole_text.substr(from)).c_str());
    return list;
}
