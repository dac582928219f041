// Containers keep the arrays and structs they hold alive through collections, and let go of
// them when they are cleared or destroyed.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Files/Code/Code_Error.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/Support/Support_DataStructures.h"
#include "engine/Files/Code_GC/GC_TestSupport.h"

namespace {

class DSCollectorTest : public CollectorTest {
protected:
    void SetUp() override {
        CollectorTest::SetUp();
        DS_RegisterBuiltins();
    }
    void TearDown() override {
        DS_FreeAll();
        Function_FreeTable();
        CollectorTest::TearDown();
    }

public:
    double Call(const char* name, std::vector<RValue> args) {
        std::vector<RValue*> pointers;
        for (RValue& value : args) pointers.push_back(&value);
        RValue result;
        RValue_InitUndefined(&result);
        try {
            Builtin_Call(nullptr, nullptr, &result, static_cast<int32_t>(pointers.size()), Function_FindBuiltin(name),
                         pointers.data());
        } catch (const QKTSLException& error) {
            ADD_FAILURE() << name << ": " << error.Message();
        }
        const double real = result.real;
        RValue_Free(&result);
        return real;
    }
};

struct DSCollectorCase {
    const char* name;
    // Creates a container holding value and returns its handle.
    std::function<double(DSCollectorTest&, const RValue&)> store;
    // Lets go of the container's values.
    std::function<void(DSCollectorTest&, double)> release;
};

}  // namespace

TEST_F(DSCollectorTest, AContainerAloneKeepsItsArraysAndStructsAlive) {
    using T = DSCollectorTest;
    const DSCollectorCase cases[] = {
        {"list", [](T& t, const RValue& v) { double h = t.Call("ds_list_create", {}); t.Call("ds_list_add", {NumberValue(h), v}); return h; },
         [](T& t, double h) { t.Call("ds_list_clear", {NumberValue(h)}); }},
        {"map value", [](T& t, const RValue& v) { double h = t.Call("ds_map_create", {}); t.Call("ds_map_add", {NumberValue(h), NumberValue(1), v}); return h; },
         [](T& t, double h) { t.Call("ds_map_clear", {NumberValue(h)}); }},
        {"map key", [](T& t, const RValue& v) { double h = t.Call("ds_map_create", {}); t.Call("ds_map_add", {NumberValue(h), v, NumberValue(1)}); return h; },
         [](T& t, double h) { t.Call("ds_map_destroy", {NumberValue(h)}); }},
        {"grid", [](T& t, const RValue& v) { double h = t.Call("ds_grid_create", {NumberValue(2), NumberValue(2)}); t.Call("ds_grid_set", {NumberValue(h), NumberValue(1), NumberValue(1), v}); return h; },
         [](T& t, double h) { t.Call("ds_grid_destroy", {NumberValue(h)}); }},
        {"stack", [](T& t, const RValue& v) { double h = t.Call("ds_stack_create", {}); t.Call("ds_stack_push", {NumberValue(h), v}); return h; },
         [](T& t, double h) { t.Call("ds_stack_clear", {NumberValue(h)}); }},
        {"queue", [](T& t, const RValue& v) { double h = t.Call("ds_queue_create", {}); t.Call("ds_queue_enqueue", {NumberValue(h), v}); return h; },
         [](T& t, double h) { t.Call("ds_queue_clear", {NumberValue(h)}); }},
        {"priority", [](T& t, const RValue& v) { double h = t.Call("ds_priority_create", {}); t.Call("ds_priority_add", {NumberValue(h), NumberValue(1), v}); return h; },
         [](T& t, double h) { t.Call("ds_priority_clear", {NumberValue(h)}); }},
    };
    for (const DSCollectorCase& c : cases) {
        RefDynamicArrayOfRValue* array = Array_New();
        QKObjectBase* object = NewStruct();
        RValue arrayValue;
        arrayValue.array = array;
        arrayValue.flags = 0;
        arrayValue.kind = KIND_ARRAY;
        const double first = c.store(*this, arrayValue);
        const double second = c.store(*this, ObjectValue(object));
        Array_DecRef(array);  // the test's own reference goes: only the containers hold them
        GC_CollectNow();
        EXPECT_TRUE(IsRegistered(array)) << c.name;
        EXPECT_TRUE(IsRegistered(object)) << c.name;
        c.release(*this, first);
        c.release(*this, second);
        GC_CollectNow();
        EXPECT_FALSE(IsRegistered(array)) << c.name;
        EXPECT_FALSE(IsRegistered(object)) << c.name;
    }
}

TEST_F(DSCollectorTest, OnlyTracedValuesMakeAProxy) {
    RefDynamicArrayOfRValue* array = Array_New();
    RValue arrayValue;
    arrayValue.array = array;
    arrayValue.flags = 0;
    arrayValue.kind = KIND_ARRAY;
    Call("ds_list_add", {NumberValue(Call("ds_list_create", {})), arrayValue});  // the first root
    const double list = Call("ds_list_create", {});
    const int32_t before = GC_ObjectCount();
    Call("ds_list_add", {NumberValue(list), NumberValue(1)});
    EXPECT_EQ(GC_ObjectCount(), before);
    Call("ds_list_add", {NumberValue(list), arrayValue});
    Call("ds_list_add", {NumberValue(list), arrayValue});
    EXPECT_EQ(GC_ObjectCount(), before + 1);  // one proxy
    Call("ds_list_clear", {NumberValue(list)});
    Array_DecRef(array);
}
