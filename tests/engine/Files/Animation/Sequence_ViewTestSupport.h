// Reads and writes the properties of sequence views the way compiled code does: through the
// accessor the view's prototype holds.
#pragma once

#include <gtest/gtest.h>

#include "Files/Animation/Sequence_ScriptView.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Property.h"
#include "engine/Files/Code/Code_TestSupport.h"

// The property's value; the caller frees what it holds.
inline RValue SequenceViewTest_Get(QKObjectBase* object, const char* name, int32_t index = ARRAY_NO_INDEX) {
    QKObjectBase* property = Property_Of(Object_FindMember(object, name));
    EXPECT_NE(property, nullptr) << name;
    RValue argument = Int64(index);
    RValue out = Undefined();
    if (property != nullptr) Property_Getter(property)(&out, Object_AsSelf(object), Object_AsSelf(object), 1, &argument);
    return out;
}

inline void SequenceViewTest_Set(QKObjectBase* object, const char* name, const RValue& value,
                                 int32_t index = ARRAY_NO_INDEX) {
    QKObjectBase* property = Property_Of(Object_FindMember(object, name));
    ASSERT_NE(property, nullptr) << name;
    RValue arguments[2] = {value, Int64(index)};
    RValue out = Undefined();
    Property_Setter(property)(&out, Object_AsSelf(object), Object_AsSelf(object), 2, arguments);
}

inline RValue SequenceViewTest_Object(QKObjectBase* object) {
    RValue value = Undefined();
    value.kind = KIND_OBJECT;
    value.object = object;
    return value;
}
