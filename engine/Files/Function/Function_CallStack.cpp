// debug_get_callstack. The crash handler calls the same builtin and prints one element a line.
#include "Files/Function/Function_CallStack.h"

#include <algorithm>
#include <string>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_String.h"

namespace {

int32_t FrameCount(const ScriptFrame* frame) {
    int32_t count = 0;
    for (; frame != nullptr; frame = frame->previous) ++count;
    return count;
}

// A frame's line field counts from 0; the text shows it counted from 1.
std::string FrameText(const ScriptFrame& frame) {
    std::string text = frame.name != nullptr ? frame.name : "";
    if (frame.line >= 0) text += ":" + std::to_string(int64_t{frame.line} + 1);
    return text;
}

}  // namespace

QK_BUILTIN(F_debug_get_callstack) {
    const int32_t depth = argc > 0 ? QKGetInt32(args, 0) : CALLSTACK_DEFAULT_DEPTH;
    const ScriptFrame* frame = ScriptFrame_Current();
    // A negative depth reports no frames (the array still ends with its 0).
    const int32_t reported = std::clamp(FrameCount(frame), 0, std::max(depth, 0));

    RefDynamicArrayOfRValue* stack = Array_New();
    Array_ClaimOwner(stack);
    Array_Resize(stack, reported + 1);
    for (int32_t i = 0; i < reported; ++i, frame = frame->previous) {
        RValue_SetString(Array_ElementAt(stack, i), FrameText(*frame).c_str());
    }
    RValue_Free(result);
    result->array = stack;
    result->flags = 0;
    result->kind = KIND_ARRAY;
}
