// Game code written with the facade, registered in the code registry, loaded through the link
// record and run through the runtime's own call paths (Code_Execute, Script_Perform,
// Builtin_Call, Method_Call).
#include <gtest/gtest.h>

#include <limits>

#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_Facade.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Property.h"
#include "Files/IO/IO_CodeLinkLoad.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Script/Script_Main.h"
#include "engine/Code_Variables/Facade_TestSupport.h"
#include "engine/Code_Variables/Variables_TestSupport.h"

using tsl::global;
using tsl::Value;

// ---- Game code, as it will be written --------------------------------------------------------

TSL_VAR(hp);
TSL_VAR(turn_timer);
TSL_VAR(grid);
TSL_VAR(visits);
TSL_VAR(speed);  // a builtin variable of instances
TSL_VAR(label);
TSL_GLOBAL(score_total);
TSL_GLOBAL(game_score);  // a builtin global variable
TSL_FUNC(test_add);
TSL_FUNC(test_fail);
TSL_FUNC(test_self_id);
TSL_FUNC(no_such_builtin);

constexpr int oFxGrid = 1;
constexpr int oFxUnit = 2;

TSL_USES_SCRIPT(fx_damage);
TSL_SCRIPT(fx_damage) {
    frame.Line(2);
    Value target = args[0];
    target[v::hp] -= args[1];
    return target[v::hp];
}

TSL_USES_SCRIPT(fx_thrower);
TSL_SCRIPT(fx_thrower) {
    frame.Line(7);
    fn::test_fail("boom");
    return tsl::undefined;
}

TSL_USES_SCRIPT(fx_outer);
TSL_SCRIPT(fx_outer) {
    frame.Line(3);
    return fn::fx_thrower();
}

TSL_USES_SCRIPT(fx_sum);
TSL_SCRIPT(fx_sum) {
    Value total = args[0];
    for (int i = 1; i < args.Count(); ++i) total += args[i];
    return total;
}

TSL_EVENT(oFxGrid, Step, 0) {
    if (self[v::turn_timer] > 0) self[v::turn_timer] -= 1;
}

TSL_EVENT(oFxGrid, Create, 0) {
    self[v::turn_timer] = 3;
    self[v::grid][2] = 5;
    self[v::grid][1][0] = "nested";
    self[v::speed] = 4;
    global[g::score_total] = 10;
    global[g::score_total] += fn::test_add(1, 2);
    global[g::game_score] = 99;
    TSL_WITH(oFxUnit) {
        self[v::visits] = other[v::turn_timer];
        self[v::label] = fn::test_self_id();
    }
}

TSL_EVENT(oFxUnit, Alarm, 0) {
    Value counted = 0;
    TSL_WITH(TARGET_ALL) {
        counted += 1;
        if (counted >= 2) break;
    }
    self[v::visits] = counted;
}

TSL_EVENT(oFxUnit, Other, 10) {
    self[v::visits] = 0;
    TSL_WITH(oFxUnit) {
        frame.Line(40);
        self[v::visits] = 1;
        fn::test_fail("inside with");
    }
}

TSL_EVENT(oFxUnit, Destroy, 0) {
    fn::no_such_builtin();
}

// ---- Test builtins -------------------------------------------------------------------------------

namespace {

void TestAdd(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    *result = NumberValue(argc == 2 ? args[0].real + args[1].real : -1);
}

void TestFail(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Code_Error("failed: %s", argc > 0 ? RValue_GetCString(&args[0]) : "");
}

void TestSelfId(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    *result = NumberValue(self != nullptr ? self->m_id : -1);
}

class Facade : public VariableWorld {
protected:
    void SetUp() override {
        VariableWorld::SetUp();
        Function_FreeTable();
        Function_Add("test_add", TestAdd, 2);
        Function_Add("test_fail", TestFail, 1);
        Function_Add("test_self_id", TestSelfId, 0);
        grid = AddObject(oFxGrid, "oFxGrid");
        unit = AddObject(oFxUnit, "oFxUnit");

        // What the game-data loader does with the link record.
        ASSERT_TRUE(FacadeTest_LoadCode());
    }

    void TearDown() override {
        FacadeTest_UnloadCode();
        VariableWorld::TearDown();
    }

    CCode* Event(const char* name) {
        const int32_t index = CodeRegistry_IndexOf(name);
        EXPECT_GE(index, 0) << name;
        return Code_GetByIndex(Code_Add(index, 1));
    }

    void RunEvent(const char* name, CInstance* self, CInstance* other) {
        ScopedRValue result;
        ASSERT_TRUE(Code_Execute(self, other, Event(name), &result.value, 0));
    }

    double Number(QKObjectBase* object, const tsl::VarSlot& slot) {
        const RValue* cell = object->FindVar(slot.Id());
        return cell != nullptr && RValue_KindOf(cell) == KIND_NUMBER ? cell->real : -999;
    }

    CObjectTS* grid = nullptr;
    CObjectTS* unit = nullptr;
};

TEST_F(Facade, RegistryOrdersCodeByNameAndTheLinkRecordCarriesEverySlot) {
    const CodeLinkRecord& link = g_GameData.link;
    ASSERT_EQ(link.scriptCount, CodeRegistry_CodeCount());
    for (int32_t i = 1; i < link.scriptCount; ++i) {
        EXPECT_LT(std::string(link.scripts[i - 1].name), std::string(link.scripts[i].name));
    }
    EXPECT_GE(CodeRegistry_IndexOf("tsl_Script_fx_damage"), 0);
    EXPECT_GE(CodeRegistry_IndexOf("tsl_Object_oFxGrid_Step_0"), 0);
    EXPECT_EQ(CodeRegistry_Code(CodeRegistry_IndexOf("tsl_Object_oFxUnit_Other_10"))->eventType, tsl::event::Other);
    EXPECT_STREQ(CodeRegistry_Code(CodeRegistry_IndexOf("tsl_Object_oFxUnit_Other_10"))->objectName, "oFxUnit");

    // Globals first, then game variables; builtin names resolve to the builtins.
    EXPECT_EQ(link.globalCount, 1);
    EXPECT_EQ(link.instanceCount, 6);
    EXPECT_STREQ(link.variableSlots[0]->name, "score_total");
    EXPECT_EQ(g::score_total.Id(), 100000);
    EXPECT_EQ(v::speed.Id(), speed);
    EXPECT_EQ(g::game_score.Id(), globalBuiltin);
    for (const tsl::VarSlot* slot : {&v::hp, &v::turn_timer, &v::grid, &v::visits, &v::label}) {
        EXPECT_GE(slot->Id(), 100000);
        EXPECT_STREQ(Variable_GetName(slot->Id()), slot->link->name);
    }
    EXPECT_EQ(fn::test_add.Id(), Function_FindBuiltin("test_add"));
    EXPECT_EQ(fn::fx_damage.Id(), 100000 + Script_FindByName("tsl_Script_fx_damage"));
    EXPECT_EQ(fn::no_such_builtin.Id(), -1);
}

TEST_F(Facade, EventsRunThroughCodeExecuteAndWriteVariablesThroughTheirPaths) {
    CInstance* board = AddInstance(100001, grid);
    CInstance* a = AddInstance(100002, unit);
    CInstance* b = AddInstance(100003, unit);

    RunEvent("tsl_Object_oFxGrid_Create_0", board, board);
    EXPECT_EQ(Number(board, v::turn_timer), 3);
    const RValue* gridVariable = board->FindVar(v::grid.Id());
    ASSERT_EQ(RValue_KindOf(gridVariable), KIND_ARRAY);
    EXPECT_EQ(gridVariable->array->length, 3);
    EXPECT_EQ(gridVariable->array->items[2].real, 5);
    EXPECT_STREQ(RValue_GetCString(&gridVariable->array->items[1].array->items[0]), "nested");
    EXPECT_FLOAT_EQ(board->m_speed, 4.0f);
    EXPECT_EQ(Number(global, g::score_total), 13);
    EXPECT_EQ(global->FindVar(g::score_total.Id())->flags, 7u);
    EXPECT_EQ(g_testGlobalBuiltin, 99);
    for (CInstance* u : {a, b}) {
        EXPECT_EQ(Number(u, v::visits), 3);  // other inside the with loop is the board
        EXPECT_EQ(Number(u, v::label), u->m_id);  // builtins called inside see the with's self
    }

    RunEvent("tsl_Object_oFxGrid_Step_0", board, board);
    RunEvent("tsl_Object_oFxGrid_Step_0", board, board);
    EXPECT_EQ(Number(board, v::turn_timer), 1);
    EXPECT_EQ(ScriptFrame_Current(), nullptr);
    EXPECT_EQ(GCContext_Top(), nullptr);
}

TEST_F(Facade, BreakLeavesAWithLoopAndRestoresSelf) {
    CInstance* a = AddInstance(100002, unit);
    AddInstance(100003, unit);
    AddInstance(100004, grid);
    RunEvent("tsl_Object_oFxUnit_Alarm_0", a, a);
    EXPECT_EQ(Number(a, v::visits), 2);
}

TEST_F(Facade, ScriptsRunThroughScriptPerformAndMethodCall) {
    CInstance* target = AddInstance(100005, unit);
    tsl::target(Value(100005.0))[v::hp] = 10;
    EXPECT_EQ(Number(target, v::hp), 10);

    RValue values[2] = {NumberValue(100005), NumberValue(3)};
    ScriptArguments arguments{2, values};
    ScopedRValue result;
    EXPECT_TRUE(Script_Perform(fn::fx_damage.Id(), target, target, 2, &result.value, &arguments));
    EXPECT_EQ(result.value.real, 7);
    EXPECT_EQ(Number(target, v::hp), 7);

    // A script value called as a method, a script called by slot from C++ with plain arguments.
    ScopedRValue called;
    RValue callee = NumberValue(fn::fx_sum.Id());
    RValue one = NumberValue(1), two = NumberValue(2);
    RValue* argv[2] = {&one, &two};
    Method_Call(target, target, &called.value, 2, &callee, argv);
    EXPECT_EQ(called.value.real, 3);
    tsl::Frame frame("test", target, target);
    EXPECT_EQ(fn::fx_sum(1, 2.5, true).Real(), 4.5);
    EXPECT_STREQ((fn::fx_sum(Value("a"), "b")).Text(), "ab");
    EXPECT_EQ(tsl::CallMethod(fn::fx_sum.AsValue(), 4, 5).Real(), 9);
}

TEST_F(Facade, AnErrorInsideNestedScriptsCarriesTheirStackAndUnwindsEveryFrame) {
    CInstance* self = AddInstance(100006, unit);
    const int64_t ownerBefore = g_CopyOnWriteOwner;
    RValue none[1] = {};
    ScriptArguments arguments{0, none};
    ScopedRValue result;
    try {
        Script_Perform(fn::fx_outer.Id(), self, self, 0, &result.value, &arguments);
        FAIL() << "the error did not reach the caller";
    } catch (const QKTSLException& error) {
        EXPECT_EQ(error.Message(), "failed: boom");
        const RValue* stack = Exception_Member(error.Value(), "stacktrace");
        ASSERT_NE(stack, nullptr);
        ASSERT_EQ(RValue_KindOf(stack), KIND_ARRAY);
        ASSERT_EQ(stack->array->length, 2);
        EXPECT_STREQ(RValue_GetCString(&stack->array->items[0]), "tsl_Script_fx_thrower (line 7)");
        EXPECT_STREQ(RValue_GetCString(&stack->array->items[1]), "tsl_Script_fx_outer (line 3)");
        const RValue* script = Exception_Member(error.Value(), "script");
        EXPECT_STREQ(RValue_GetCString(script), "tsl_Script_fx_thrower");
    }
    EXPECT_EQ(ScriptFrame_Current(), nullptr);
    EXPECT_EQ(tsl::Frame::Current(), nullptr);
    EXPECT_EQ(g_CopyOnWriteOwner, ownerBefore);

    // The same holds for an error inside a with loop: self and other come back, the frame goes.
    CInstance* other = AddInstance(100007, unit);
    EXPECT_EQ(RaisedBy([&] { RunEvent("tsl_Object_oFxUnit_Other_10", self, self); }), "failed: inside with");
    EXPECT_EQ(ScriptFrame_Current(), nullptr);
    EXPECT_EQ(Number(other, v::visits), 1);  // the body ran for the last gathered instance first
    EXPECT_EQ(Number(self, v::visits), 0);
    EXPECT_EQ(GCContext_Top(), nullptr);
}

TEST_F(Facade, CallingASlotLeftUnresolvedNamesTheFunction) {
    CInstance* self = AddInstance(100008, unit);
    EXPECT_EQ(RaisedBy([&] { RunEvent("tsl_Object_oFxUnit_Destroy_0", self, self); }),
              "unable to call function no_such_builtin: no script, extension function or builtin of that name "
              "was found when the game was loaded");
}

TEST_F(Facade, ValuesReleaseWhatTheyHoldAndCopiesShareArraysUntilWritten) {
    CInstance* a = AddInstance(100009, unit);
    CInstance* b = AddInstance(100010, unit);
    Value list;
    {
        tsl::Frame frame("a", a, a);
        list = tsl::MakeArray({1, 2, 3});
        frame.self[v::grid] = list;
    }
    // Another self reads the array and writes its element: it gets its own copy.
    tsl::Frame frame("b", b, b);
    Value copy = tsl::target(Value(100009.0))[v::grid];
    copy[0] = 10;
    EXPECT_EQ(list[0].Real(), 1);
    EXPECT_EQ(tsl::target(Value(100009.0))[v::grid][0].Real(), 1);
    EXPECT_EQ(copy[0].Real(), 10);

    // Deeper elements through a target and through a global.
    tsl::target(Value(100009.0))[v::grid][1][0] = 7;
    EXPECT_EQ(tsl::target(Value(100009.0))[v::grid][1][0].Real(), 7);
    tsl::global[g::score_total] = tsl::MakeArray({1});
    tsl::global[g::score_total][0] += 4;
    EXPECT_EQ(tsl::global[g::score_total][0].Real(), 5);
    EXPECT_EQ(RaisedBy([] { tsl::global[g::score_total][3].Real(); }),
              "index out of bounds request 3 maximum size is 1");

    Value record = tsl::MakeStruct();
    record[v::hp] = 5;
    record[v::hp] *= 2;
    EXPECT_EQ(record[v::hp].Real(), 10);
    Value moved = std::move(record);
    EXPECT_TRUE(record.IsUndefined());
    EXPECT_TRUE(moved.IsStruct());
    EXPECT_TRUE(Value("a") + "b" == Value("ab"));
    EXPECT_EQ(RaisedBy([] { Value text("a"); text += 1; }), "unable to add a number to string");
    EXPECT_TRUE(Value(3) > 2);
    EXPECT_FALSE(tsl::undefined < 1);
    EXPECT_EQ((Value(7) % 4).Real(), 3);
    Value counter = 1;
    EXPECT_EQ((counter++).Real(), 1);
    EXPECT_EQ(counter.Real(), 2);
}

// ---- The inline paths of variable access ----------------------------------------------------------
//
// A number in an object's own cell is read, written and updated inline; everything else takes the
// facade's out-of-line paths. Each case fills the same variable of two twin instances, runs one
// access inline on the first and out of line on the second, and expects the same result, the
// same cell afterwards, and the same errors and property calls.

std::string g_fastPathPropertyLog;
CInstance* g_fastPathHolder = nullptr;

std::string FastPathDescribe(const RValue* value) {
    if (value == nullptr) return "no cell";
    const std::string text = std::to_string(RValue_KindOf(value)) + "/" + std::to_string(value->flags) + ":";
    switch (RValue_KindOf(value)) {
        case KIND_NUMBER:
        case KIND_BOOL: return text + std::to_string(value->real);
        case KIND_INT64: return text + std::to_string(value->i64);
        case KIND_STRING: return text + RValue_GetCString(value);
        case KIND_ARRAY: {
            std::string elements;
            for (int32_t i = 0; value->array != nullptr && i < value->array->length; ++i) {
                elements += FastPathDescribe(&value->array->items[i]) + ",";
            }
            return text + "[" + elements + "]";
        }
        case KIND_OBJECT: return text + (Property_Of(value) != nullptr ? "property" : "object");
        default: return text;
    }
}

void FastPathGetter(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    g_fastPathPropertyLog += self == g_fastPathHolder ? "get;" : "get on another;";
    *result = NumberValue(42);
}
void FastPathSetter(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    g_fastPathPropertyLog += (self == g_fastPathHolder ? "set " : "set on another ") + FastPathDescribe(&args[0]) + ";";
}

void FastPathStore(QKObjectBase* holder, int32_t id, const Value& value) {
    Object_SetVariable(holder, id, ARRAY_NO_INDEX, value.Raw());
}

// A message with the holder's id and address replaced, so that the twins' messages compare.
std::string FastPathNeutral(std::string message, CInstance* holder) {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<void*>(holder));
    for (const std::string& own : {std::to_string(holder->m_id), std::string(address)}) {
        for (size_t at = message.find(own); at != std::string::npos; at = message.find(own)) {
            message.replace(at, own.size(), "<holder>");
        }
    }
    return message;
}

struct FastPathContent {
    const char* name;
    const tsl::VarSlot* slot;
    void (*fill)(CInstance* holder, int32_t id);
};

const FastPathContent kFastPathContents[] = {
    {"a number", &v::hp, [](CInstance* h, int32_t id) { FastPathStore(h, id, 5); }},
    {"a number with property flags", &v::hp,
     [](CInstance* h, int32_t id) {
         FastPathStore(h, id, 5);
         h->FindVar(id)->flags = RVALUE_FLAGS_PROPERTY_DEFAULT;
     }},
    {"a string", &v::hp, [](CInstance* h, int32_t id) { FastPathStore(h, id, "abc"); }},
    {"an array", &v::hp, [](CInstance* h, int32_t id) { FastPathStore(h, id, tsl::MakeArray({1, 2})); }},
    {"undefined", &v::hp, [](CInstance* h, int32_t id) { FastPathStore(h, id, tsl::undefined); }},
    {"an int64", &v::hp, [](CInstance* h, int32_t id) { FastPathStore(h, id, int64_t{7}); }},
    {"a bool", &v::hp, [](CInstance* h, int32_t id) { FastPathStore(h, id, true); }},
    {"an accessor", &v::hp,
     [](CInstance* h, int32_t id) {
         RValue* cell = h->GetOrCreateVar(id);
         cell->ptr = NewStruct();
         cell->flags = 0;
         cell->kind = KIND_ACCESSOR;
     }},
    {"a native property", &v::hp,
     [](CInstance* h, int32_t id) {
         FastPathStore(h, id, Value(ObjectValue(Property_Create(nullptr, FastPathGetter, FastPathSetter))));
     }},
    {"no variable", &v::hp, [](CInstance*, int32_t) {}},
    {"an unset cell", &v::hp, [](CInstance* h, int32_t id) { RValue_SetUnset(h->GetOrCreateVar(id)); }},
    {"a number of the prototype only", &v::hp,
     [](CInstance* h, int32_t id) {
         QKObjectBase* prototype = NewStruct();
         FastPathStore(prototype, id, 5);
         h->m_prototype = prototype;
     }},
    {"a number of an instance marked for deletion", &v::hp,
     [](CInstance* h, int32_t id) {
         FastPathStore(h, id, 5);
         h->m_instanceFlags |= INSTANCE_FLAG_DESTROYED;
     }},
    {"a builtin variable", &v::speed, [](CInstance* h, int32_t) { h->m_speed = 5; }},
};

using FastPathAccess = Value (*)(CInstance* holder, int32_t id);
Value FastPathById(CInstance* holder) { return Value(static_cast<double>(holder->m_id)); }
tsl::detail::ObjectPlace FastPathSelfPlace(CInstance* holder, int32_t id) { return {holder, id}; }
tsl::detail::TargetPlace FastPathIdPlace(CInstance* holder, int32_t id) { return {FastPathById(holder), id}; }

struct FastPathOp {
    const char* name;
    // Both run inside a frame of the holder; the slot's id is given for the out-of-line side.
    Value (*inlinePath)(tsl::Self& self, CInstance* holder, const tsl::VarSlot& slot);
    FastPathAccess outOfLine;
};

const FastPathOp kFastPathOps[] = {
    {"read of self", [](tsl::Self& self, CInstance*, const tsl::VarSlot& slot) -> Value { return self[slot]; },
     [](CInstance* h, int32_t id) { return FastPathSelfPlace(h, id).ReadSlow(); }},
    {"number written to self",
     [](tsl::Self& self, CInstance*, const tsl::VarSlot& slot) {
         self[slot] = 3;
         return Value();
     },
     [](CInstance* h, int32_t id) {
         FastPathSelfPlace(h, id).WriteSlow(Value(3).Raw());
         return Value();
     }},
    {"string written to self",
     [](tsl::Self& self, CInstance*, const tsl::VarSlot& slot) {
         self[slot] = "x";
         return Value();
     },
     [](CInstance* h, int32_t id) {
         FastPathSelfPlace(h, id).WriteSlow(Value("x").Raw());
         return Value();
     }},
    {"self += 2",
     [](tsl::Self& self, CInstance*, const tsl::VarSlot& slot) {
         self[slot] += 2;
         return Value();
     },
     [](CInstance* h, int32_t id) {
         FastPathSelfPlace(h, id).UpdateSlow(Value(2).Raw(), tsl::detail::Op::Add);
         return Value();
     }},
    {"self -= 2 through its sum",
     [](tsl::Self& self, CInstance*, const tsl::VarSlot& slot) {
         self[slot] = self[slot] - 2;
         return Value();
     },
     [](CInstance* h, int32_t id) {
         const auto place = FastPathSelfPlace(h, id);
         place.WriteSlow(tsl::detail::CombineValues(place.ReadSlow(), 2, tsl::detail::ValueOp::Sub).Raw());
         return Value();
     }},
    {"++self",
     [](tsl::Self& self, CInstance*, const tsl::VarSlot& slot) {
         ++self[slot];
         return Value();
     },
     [](CInstance* h, int32_t id) {
         FastPathSelfPlace(h, id).UpdateSlow(nullptr, tsl::detail::Op::Increment);
         return Value();
     }},
    {"read by id",
     [](tsl::Self&, CInstance* h, const tsl::VarSlot& slot) -> Value { return FastPathById(h)[slot]; },
     [](CInstance* h, int32_t id) { return FastPathIdPlace(h, id).ReadSlow(); }},
    {"number written by id",
     [](tsl::Self&, CInstance* h, const tsl::VarSlot& slot) {
         FastPathById(h)[slot] = 3;
         return Value();
     },
     [](CInstance* h, int32_t id) {
         FastPathIdPlace(h, id).WriteSlow(Value(3).Raw());
         return Value();
     }},
    {"by id *= 2",
     [](tsl::Self&, CInstance* h, const tsl::VarSlot& slot) {
         FastPathById(h)[slot] *= 2;
         return Value();
     },
     [](CInstance* h, int32_t id) {
         FastPathIdPlace(h, id).UpdateSlow(Value(2).Raw(), tsl::detail::Op::Mul);
         return Value();
     }},
    {"by id / 2 through its quotient",
     [](tsl::Self&, CInstance* h, const tsl::VarSlot& slot) {
         const Value target = FastPathById(h);
         target[slot] = target[slot] / 2;
         return Value();
     },
     [](CInstance* h, int32_t id) {
         const auto place = FastPathIdPlace(h, id);
         place.WriteSlow(tsl::detail::CombineValues(place.ReadSlow(), 2, tsl::detail::ValueOp::Div).Raw());
         return Value();
     }},
    {"read through the instance as a value",
     [](tsl::Self& self, CInstance*, const tsl::VarSlot& slot) -> Value { return Value(self)[slot]; },
     [](CInstance* h, int32_t id) { return tsl::detail::TargetPlace{Value(ObjectValue(h)), id}.ReadSlow(); }},
    {"number written through the instance as a value",
     [](tsl::Self& self, CInstance*, const tsl::VarSlot& slot) {
         const Value instance = self;
         instance[slot] = 3;
         return Value();
     },
     [](CInstance* h, int32_t id) {
         tsl::detail::TargetPlace{Value(ObjectValue(h)), id}.WriteSlow(Value(3).Raw());
         return Value();
     }},
};

TEST_F(Facade, InlineVariableAccessMatchesTheOutOfLinePathsForEveryKindOfContent) {
    int32_t nextId = 100100;
    for (const FastPathContent& content : kFastPathContents) {
        for (const FastPathOp& op : kFastPathOps) {
            SCOPED_TRACE(std::string(op.name) + " of " + content.name);
            const int32_t id = content.slot->Id();
            std::string outcome[2];
            for (int side = 0; side < 2; ++side) {
                CInstance* holder = AddInstance(nextId++, unit);
                content.fill(holder, id);
                g_fastPathHolder = holder;
                g_fastPathPropertyLog.clear();
                Value got;
                const std::string error = RaisedBy([&] {
                    tsl::Frame frame("fast path", holder, holder);
                    got = side == 0 ? op.inlinePath(frame.self, holder, *content.slot) : op.outOfLine(holder, id);
                });
                const std::string cell = content.slot == &v::speed ? std::to_string(holder->m_speed)
                                                                    : FastPathDescribe(holder->FindVar(id));
                outcome[side] = FastPathNeutral(error, holder) + " | " + FastPathDescribe(got.Raw()) + " | " + cell + " | " + g_fastPathPropertyLog;
            }
            EXPECT_EQ(outcome[0], outcome[1]);
        }
    }
    EXPECT_EQ(GCContext_Top(), nullptr);
}

// The operators compute two numbers inline and keep the left operand's flags, as the compound
// operators of the runtime do.
TEST_F(Facade, ArithmeticOnTwoNumbersMatchesTheRuntimesCompoundOperators) {
    Value flagged(6.0);
    flagged.Raw()->flags = RVALUE_FLAGS_PROPERTY_DEFAULT;
    const std::pair<Value, Value> operands[] = {
        {flagged, Value(4.0)}, {Value(4.0), flagged}, {Value(6.0), Value(int64_t{4})},
        {Value(int64_t{6}), Value(4.0)}, {Value("6"), Value(4.0)}, {Value(-7.5), Value(0.0)},
    };
    using Combine = Value (*)(const Value&, const Value&);
    using Compound = void (*)(Value&, const Value&);
    const std::pair<Combine, Compound> operators[] = {
        {[](const Value& a, const Value& b) { return a + b; }, [](Value& a, const Value& b) { a += b; }},
        {[](const Value& a, const Value& b) { return a - b; }, [](Value& a, const Value& b) { a -= b; }},
        {[](const Value& a, const Value& b) { return a * b; }, [](Value& a, const Value& b) { a *= b; }},
        {[](const Value& a, const Value& b) { return a / b; }, [](Value& a, const Value& b) { a /= b; }},
        {[](const Value& a, const Value& b) { return a % b; }, [](Value& a, const Value& b) { a %= b; }},
    };
    for (const auto& pair : operands) {
        const Value& left = pair.first;
        const Value& right = pair.second;
        for (size_t k = 0; k < std::size(operators); ++k) {
            SCOPED_TRACE("operator " + std::to_string(k) + " on " + FastPathDescribe(left.Raw()) + " and " +
                         FastPathDescribe(right.Raw()));
            Value combined;
            const std::string combineError = RaisedBy([&] { combined = operators[k].first(left, right); });
            Value compound = left;
            const std::string compoundError = RaisedBy([&] { operators[k].second(compound, right); });
            EXPECT_EQ(combineError, compoundError);
            if (compoundError.empty()) {
                EXPECT_EQ(FastPathDescribe(combined.Raw()), FastPathDescribe(compound.Raw()));
            }
        }
    }
}

}  // namespace

// Two numbers compare inline in the facade: the same answers as the runtime's comparison,
// epsilon, infinities and NaN included.
TEST(FacadeValues, NumberComparisonsMatchTheRuntimes) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double numbers[] = {0, 1, -1, 1.000001, 0.99999, 1e-6, -1e-6, 3.5, inf, -inf, nan, 1e300};
    for (const double a : numbers) {
        for (const double b : numbers) {
            const Value x(a), y(b);
            const RValue* ra = x.Raw();
            const RValue* rb = y.Raw();
            EXPECT_EQ(x == y, RValue_OpEqual(ra, rb, g_MathEpsilon)) << a << " == " << b;
            EXPECT_EQ(x != y, RValue_OpNotEqual(ra, rb, g_MathEpsilon)) << a << " != " << b;
            EXPECT_EQ(x < y, RValue_OpLess(ra, rb, g_MathEpsilon)) << a << " < " << b;
            EXPECT_EQ(x <= y, RValue_OpLessEqual(ra, rb, g_MathEpsilon)) << a << " <= " << b;
            EXPECT_EQ(x > y, RValue_OpGreater(ra, rb, g_MathEpsilon)) << a << " > " << b;
            EXPECT_EQ(x >= y, RValue_OpGreaterEqual(ra, rb, g_MathEpsilon)) << a << " >= " << b;
        }
    }
}
