// Buffer, list and colour helpers: a text packed into a new buffer, a buffer read that refuses
// to pass the buffer's end, list entries marked as maps or lists, and a colour as hexadecimal
// digits in blue, green, red order.
#include "game/shared/Shared.h"

using tsl::Value;

// The text's bytes and a zero byte fill the new buffer exactly; its position is at the end.
TSL_SCRIPT(buffer_from_string) {
    const Value text = args[0];
    const Value buffer = fn::buffer_create(fn::string_byte_length(text) + 1, k::buffer_grow, 1);
    fn::buffer_write(buffer, k::buffer_string, text);
    return buffer;
}

// A read that would pass the end is refused: a warning is traced, nothing is read, the position
// stays, and the caller's default (undefined without one) comes back. A string needs one byte
// left (its terminator), a text any byte, a fixed-size type its size; a side that cannot be
// compared (a value that is not a number) never refuses.
TSL_SCRIPT(buffer_read_safe) {
    const Value buffer = args[0];
    const Value type = args[1];
    const Value remaining = fn::buffer_get_size(buffer) - fn::buffer_tell(buffer);
    bool outside = false;
    if (type == k::buffer_string) {
        outside = remaining < 1;
    } else if (type == k::buffer_text) {
        outside = remaining <= 0;
    } else {
        outside = fn::buffer_sizeof(type) > remaining;
    }
    if (outside) {
        fn::trace("WARNING! Trying to read outside buffer (datatype=", type, ", tell=", fn::buffer_tell(buffer),
                  ", size=", fn::buffer_get_size(buffer), ")          ", fn::debug_get_callstack_safe());
        return args[2];
    }
    return fn::buffer_read(buffer, type);
}

TSL_SCRIPT(ds_list_add_map) {
    fn::ds_list_add(args[0], args[1]);
    fn::ds_list_mark_as_map(args[0], fn::ds_list_size(args[0]) - 1);
    return tsl::undefined;
}

TSL_SCRIPT(ds_list_add_list) {
    fn::ds_list_add(args[0], args[1]);
    fn::ds_list_mark_as_list(args[0], fn::ds_list_size(args[0]) - 1);
    return tsl::undefined;
}

// Six lower-case digits, blue first: for 0 to 16777215 the value's own hexadecimal digits.
TSL_SCRIPT(color_to_bgr_hex) {
    Value digits = tsl::MakeArray({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "a", "b", "c", "d", "e", "f"});
    const Value colour = fn::int64(args[0]);
    const auto pair = [&](const Value& component) { return digits[component / 16] + digits[component % 16]; };
    return fn::concat(pair(fn::color_get_blue(colour)), pair(fn::color_get_green(colour)),
                      pair(fn::color_get_red(colour)));
}
