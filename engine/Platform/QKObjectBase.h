// QKObjectBase: the base of every object the garbage collector owns (structs, prototypes,
// methods, room instances, arrays, weak references, object containers, native properties).
//
// An object keeps its variables in two stores: an optional array of fixed slots addressed by
// slot id, and a map of named variables from slot id to a 16-byte cell of the value pool. It
// carries a prototype (read one level deep by GetVarRef), a class name, the three property
// hooks of the script-object runtime, the list of weak references that point at it, and the
// header fields the collector reads and writes (mark stamp, generation, table slot).
#pragma once

#include <cstdint>

#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Value.h"
#include "Platform/HashMap.h"

class CWeakRef;
struct GCThreadFreeContext;

// Object kinds. Released objects of the pooled kinds wait in a pool per kind for reuse.
enum QKObjectKind : int32_t {
    OBJECT_KIND_STRUCT = 0,    // struct literals, prototypes, engine struct views; pooled
    OBJECT_KIND_INSTANCE = 1,  // CInstance; deleted
    OBJECT_KIND_ACCESSOR = 2,  // accessor descriptor of the script-object runtime; pooled
    OBJECT_KIND_METHOD = 3,    // CScriptRef
    OBJECT_KIND_PROPERTY = 4,  // native property accessor, class "Property"; pooled
    OBJECT_KIND_ARRAY = 5,     // RefDynamicArrayOfRValue; deleted
    OBJECT_KIND_WEAKREF = 6,   // CWeakRef; deleted
    OBJECT_KIND_CONTAINER = 7, // GCObjectContainer and data-structure proxies; deleted
};
constexpr int32_t OBJECT_KIND_COUNT = 21;  // entries of the per-kind pool table

// Object flags.
constexpr uint32_t OBJECT_FLAG_EXTENSIBLE = 0x1;      // properties may be added
constexpr uint32_t OBJECT_FLAG_DISPOSED = 0x2;        // the collector ran its dispose method
constexpr uint32_t OBJECT_FLAG_CONSTRUCTOR = 0x4;     // a method that may be called with new
constexpr uint32_t OBJECT_FLAG_CLASS_NAME_SET = 0x8;  // the class name was set by script code
constexpr uint32_t OBJECT_FLAG_QUEUED = 0x10;         // on the collector's mark stack
constexpr uint32_t OBJECT_FLAG_REMEMBERED = 0x20;     // listed in a remembered set (collector)

// The property hooks of the script-object runtime; a null hook is inherited along the
// prototype chain.
using QKGetOwnPropertyHook = void (*)(QKObjectBase* object, RValue* out, const char* name);
using QKDeletePropertyHook = void (*)(QKObjectBase* object, RValue* out, const char* name,
                                      bool strict);
using QKDefineOwnPropertyHook = int (*)(QKObjectBase* object, const char* name,
                                        const RValue* descriptor, bool throwOnReject);

struct QKPropertyHooks {
    QKGetOwnPropertyHook getOwnProperty;
    QKDeletePropertyHook deleteProperty;
    QKDefineOwnPropertyHook defineOwnProperty;
};
// The standard hooks; the script-object runtime installs them when it starts (null until then).
extern QKPropertyHooks g_DefaultPropertyHooks;

using QKVariableMap = CHashMap<int32_t, RValue*>;

// Room instances and every collected object derive from this interface.
class CInstanceBase {
public:
    virtual ~CInstanceBase() = default;
    // The cell to read for a slot id.
    virtual RValue* GetVarRef(int32_t id) = 0;
    // The object's own cell to write for a slot id.
    virtual RValue* GetVarRefForWrite(int32_t id) = 0;
};

struct QKObjectBase : public CInstanceBase {
    QKObjectBase(int32_t slotCount, uint32_t defaultKind);
    ~QKObjectBase() override;
    QKObjectBase(const QKObjectBase&) = delete;
    QKObjectBase& operator=(const QKObjectBase&) = delete;

    RValue* GetVarRef(int32_t id) final;
    RValue* GetVarRefForWrite(int32_t id) final;

    // Collector operations. The bitmap has one bit per slot of the collector's object table.
    // Mark marks this object once per collection and queues what it references.
    virtual bool Mark(uint32_t* bitmap, int32_t bitmapBits);
    virtual bool MarkThisOnly(uint32_t* bitmap, int32_t bitmapBits);
    virtual bool MarkChildrenOnly(uint32_t* bitmap, int32_t bitmapBits);
    // Release on the main thread: PreFree, then the variables; the collector then pools or
    // deletes the object (classes that are never pooled delete themselves here).
    virtual void Free(bool keepMap);
    // Release on the collector's thread: the variables, deferring strings and arrays to the
    // main thread through the context.
    virtual void ThreadFree(bool keepMap, GCThreadFreeContext* context);
    // Detaches the object from the engine before it is released: clears its weak references.
    virtual void PreFree();

    // Variables by slot id.
    RValue* GetSlot(int32_t id);
    RValue* GetOrCreateVar(int32_t id);
    RValue* FindVar(int32_t id);

    // Variables by name.
    RValue* GetOrAddVarByName(const char* name);
    RValue* GetVarByName(const char* name);
    bool HasOwnVar(const char* name);
    bool IsExtensible() const { return (m_flags & OBJECT_FLAG_EXTENSIBLE) != 0; }
    void CopyVariablesFrom(QKObjectBase* source);

    // Properties added by the engine; nothing happens on an object that is not extensible.
    void AddString(const char* name, const char* text, uint32_t attributes);
    void AddRValue(const char* name, const RValue* value, uint32_t attributes);
    void AddInt(const char* name, int32_t value, uint32_t attributes);
    void AddReal(const char* name, double value, uint32_t attributes);
    void AddObject(const char* name, QKObjectBase* object, uint32_t attributes);
    void AddPtr(const char* name, void* pointer, uint32_t attributes);
    void AddBool(const char* name, bool value, uint32_t attributes);
    void AddAccessorProperty(const char* name, bool unbound, QKBuiltinRoutine getter,
                             QKBuiltinRoutine setter, uint32_t attributes);

    // The weak references whose target is this object.
    void AddWeakRef(CWeakRef* weakRef);
    void RemoveWeakRef(CWeakRef* weakRef);

    // Releases every variable. With a context (the collector's thread) string and array values
    // are handed to the context for the main thread and cells go to the context's own list.
    void FreeVariables(bool keepMap, GCThreadFreeContext* context);

    RValue* m_slots = nullptr;  // m_slotCount fixed slots, or null
    QKObjectBase* m_poolNext = nullptr;
    QKObjectBase* m_poolPrevious = nullptr;
    QKObjectBase* m_prototype = nullptr;
    void* m_pattern = nullptr;       // compiled regular expression (regular-expression objects)
    void* m_patternStudy = nullptr;  // its study data
    const char* m_className = nullptr;  // not owned
    QKGetOwnPropertyHook m_getOwnProperty = nullptr;
    QKDeletePropertyHook m_deleteProperty = nullptr;
    QKDefineOwnPropertyHook m_defineOwnProperty = nullptr;
    QKVariableMap* m_vars = nullptr;  // named variables, made on first use (capacity 8)
    CWeakRef** m_weakRefs = nullptr;
    int32_t m_weakRefCount = 0;
    int32_t m_slotCount;
    uint32_t m_flags = OBJECT_FLAG_EXTENSIBLE;
    int32_t m_slotCapacity;
    uint32_t m_stringStamp = 0;  // recursion guard of struct text rendering
    uint32_t m_markStamp = 0;    // collection counter at the last marking
    int32_t m_generation = 0;
    uint32_t m_creationStamp;  // collection counter when made
    int32_t m_gcSlot = -1;     // index in the collector's object table
    int32_t m_kind = OBJECT_KIND_STRUCT;
    uint32_t m_defaultKind;  // kind of variables created by a lookup

private:
    QKVariableMap* Vars();
    RValue* NewCell(int32_t id, QKVariableMap* map);
    RValue* SlotForAdd(const char* name, uint32_t attributes);
    void FreeNamedVariables(bool keepMap, GCThreadFreeContext* context);
    void ClearWeakRefTargets();
};

// A collected object of the given kind: a pooled one when the kind's pool has one, else a new
// QKObjectBase; registered with the collector. With allocateSlots it gets slotCount fixed
// slots whose kind words are the default kind (unless that is undefined).
QKObjectBase* QKObjectBase_Alloc(int32_t slotCount, uint32_t defaultKind, int32_t objectKind,
                                 bool allocateSlots);

// Puts a released object of a pooled kind at the head of its kind's pool.
void QKObjectBase_PushPooled(QKObjectBase* object);
// The head of a kind's pool (null when empty); the collector's thread splices its chains here.
QKObjectBase*& QKObjectBase_PoolHead(int32_t kind);
// Deletes every pooled object and empties the pools.
void QKObjectBase_DeleteAllPooled();

// True for the kinds whose released objects are pooled on the main thread (0, 2, 4).
inline bool ObjectKind_IsPooled(int32_t kind) {
    return kind == OBJECT_KIND_STRUCT || kind == OBJECT_KIND_ACCESSOR ||
           kind == OBJECT_KIND_PROPERTY;
}

// Compiled functions and builtins receive every self as a CInstance pointer: structs and
// methods are passed that way too, as the object itself.
inline CInstance* Object_AsSelf(QKObjectBase* object) {
    return reinterpret_cast<CInstance*>(object);
}
inline QKObjectBase* Self_AsObject(CInstance* self) { return reinterpret_cast<QKObjectBase*>(self); }
// True when self is a room instance (not a struct, a method or the global object run as self).
inline bool Self_IsInstance(CInstance* self) {
    const QKObjectBase* object = Self_AsObject(self);
    return object != nullptr && object->m_kind == OBJECT_KIND_INSTANCE;
}

// Gives an engine object a struct view: extensible, the class name, the standard hooks, and a
// prototype of class prototypeClassName shared through *prototypeVariable (made on first use
// with a "toString" and one accessor property per table entry).
struct QKAccessorEntry {
    const char* name;
    QKBuiltinRoutine getter;
    QKBuiltinRoutine setter;
};
void QKObjectBase_InitBuiltinStruct(QKObjectBase* object, QKObjectBase** prototypeVariable,
                                    const char* className, const char* prototypeClassName,
                                    const QKAccessorEntry* accessors, int32_t accessorCount);

// The "toString" of engine struct views: "{ name : value, ... }" over the object and its
// prototype chain.
void Struct_ToStringWithPrototypes(RValue* result, CInstance* self, CInstance* other,
                                   int32_t argc, RValue* args);
// The default "toString" of plain structs, method objects and exception structs: the same
// text over the object's own named variables only.
void Struct_ToString(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                     RValue* args);

// A member of an object by name: its own named variable, else the nearest one along the
// prototype chain; null when none holds the name.
RValue* Object_FindMember(QKObjectBase* object, const char* name);
