// One typed call per shape of a library function: up to four arguments, each a number (double)
// or a text (const char*), or five to sixteen numbers; the result a double or a text. The
// compiler lays out each call by the platform's ABI, so nothing is described at run time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "Files/Code/Code_Value.h"

// The raw result of a call: the number, or the returned text pointer (may be null).
struct DLLCallResult {
    double real = 0.0;
    const char* text = nullptr;
};

using DLLShapeCall = DLLCallResult (*)(void* address, const double* numbers, const char* const* texts);
// The calls of functions that take only numbers and return a number, reading the numbers
// straight from the caller's values (each of kind number).
using DLLNumberCall = double (*)(void* address, const RValue* args);

namespace dll_shapes {

template <bool IsText>
using ArgType = std::conditional_t<IsText, const char*, double>;

template <bool IsText>
inline ArgType<IsText> Pick(double number, const char* text) {
    if constexpr (IsText) {
        return text;
    } else {
        return number;
    }
}

template <bool ReturnsText, unsigned TextMask, size_t... Position>
DLLCallResult Invoke(void* address, const double* numbers, const char* const* texts,
                     std::index_sequence<Position...>) {
    using Result = std::conditional_t<ReturnsText, const char*, double>;
    using Function = Result (*)(ArgType<((TextMask >> Position) & 1u) != 0>...);
    const auto function = reinterpret_cast<Function>(address);
    DLLCallResult result;
    if constexpr (ReturnsText) {
        result.text = function(Pick<((TextMask >> Position) & 1u) != 0>(numbers[Position], texts[Position])...);
    } else {
        result.real = function(Pick<((TextMask >> Position) & 1u) != 0>(numbers[Position], texts[Position])...);
    }
    return result;
}

template <bool ReturnsText, size_t Count, unsigned TextMask>
DLLCallResult Call(void* address, const double* numbers, const char* const* texts) {
    return Invoke<ReturnsText, TextMask>(address, numbers, texts, std::make_index_sequence<Count>{});
}

// Every text mask of Count arguments.
template <bool ReturnsText, size_t Count, unsigned... Mask>
constexpr std::array<DLLShapeCall, sizeof...(Mask)> MaskRow(std::integer_sequence<unsigned, Mask...>) {
    return {&Call<ReturnsText, Count, Mask>...};
}

// Numbers only, for counts 5 to 16.
template <bool ReturnsText, size_t... Offset>
constexpr std::array<DLLShapeCall, sizeof...(Offset)> NumberRow(std::index_sequence<Offset...>) {
    return {&Call<ReturnsText, Offset + 5, 0u>...};
}

template <bool ReturnsText>
struct Table {
    static constexpr auto zero = MaskRow<ReturnsText, 0>(std::make_integer_sequence<unsigned, 1>{});
    static constexpr auto one = MaskRow<ReturnsText, 1>(std::make_integer_sequence<unsigned, 2>{});
    static constexpr auto two = MaskRow<ReturnsText, 2>(std::make_integer_sequence<unsigned, 4>{});
    static constexpr auto three = MaskRow<ReturnsText, 3>(std::make_integer_sequence<unsigned, 8>{});
    static constexpr auto four = MaskRow<ReturnsText, 4>(std::make_integer_sequence<unsigned, 16>{});
    static constexpr auto many = NumberRow<ReturnsText>(std::make_index_sequence<12>{});

    static DLLShapeCall Find(int32_t count, unsigned textMask) {
        switch (count) {
            case 0: return zero[0];
            case 1: return one[textMask & 1u];
            case 2: return two[textMask & 3u];
            case 3: return three[textMask & 7u];
            case 4: return four[textMask & 15u];
            default: break;
        }
        if (count < 5 || count > 16 || textMask != 0) return nullptr;
        return many[static_cast<size_t>(count - 5)];
    }
};

template <size_t Position>
using NumberArg = double;

template <size_t... Position>
double InvokeNumbers(void* address, const RValue* args, std::index_sequence<Position...>) {
    using Function = double (*)(NumberArg<Position>...);
    return reinterpret_cast<Function>(address)(args[Position].real...);
}

template <size_t Count>
double CallNumbers(void* address, const RValue* args) {
    return InvokeNumbers(address, args, std::make_index_sequence<Count>{});
}

template <size_t... Count>
constexpr std::array<DLLNumberCall, sizeof...(Count)> NumberCallRow(std::index_sequence<Count...>) {
    return {&CallNumbers<Count>...};
}

inline constexpr auto kNumberCalls = NumberCallRow(std::make_index_sequence<17>{});

}  // namespace dll_shapes

// The number-only call of count arguments (0-16), or null for any other count.
inline DLLNumberCall DLL_FindNumberShape(int32_t count) {
    return count >= 0 && count <= 16 ? dll_shapes::kNumberCalls[static_cast<size_t>(count)] : nullptr;
}

// The call for count arguments whose text positions are the set bits of textMask (bit i for
// argument i), or null for a shape the table does not allow (texts beyond four arguments).
inline DLLShapeCall DLL_FindShape(int32_t count, unsigned textMask, bool returnsText) {
    return returnsText ? dll_shapes::Table<true>::Find(count, textMask)
                       : dll_shapes::Table<false>::Find(count, textMask);
}
