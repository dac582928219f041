// Script struct views of sequence objects.
//
// Game code sees sequences, tracks, keyframes, keys and animation curves as structs whose
// properties read and write the engine object directly. The engine objects are plain C++
// objects owned by their parents and tables, so each is shown through a collected view object
// made on first use: while the engine object is held by the engine the view is a collector
// root (the same view comes back every time); an object made by game code and not yet attached
// anywhere is owned by its view and freed with it. When the engine frees an object its view is
// detached, and its properties then read as -1 and ignore writes.
#pragma once

#include <cstdint>
#include <memory>

#include "Files/Animation/Sequence_Stamp.h"
#include "Files/Code/Code_Value.h"
#include "Platform/QKObjectBase.h"

class CSequenceView : public QKObjectBase {
public:
    explicit CSequenceView(CSequenceBaseClass* target);
    ~CSequenceView() override;
    void Free(bool keepMap) override;
    void ThreadFree(bool keepMap, GCThreadFreeContext* context) override;
    void PreFree() override;

    CSequenceBaseClass* m_target;
    // Set while the view owns an object no engine structure holds yet.
    std::unique_ptr<CSequenceBaseClass> m_orphan;
};

// The view of an engine object, made (with the view for its class) on first use.
CSequenceView* SequenceView_Of(CSequenceBaseClass* target);
// A new object made by game code: its view owns it until it is attached.
CSequenceView* SequenceView_Adopt(std::unique_ptr<CSequenceBaseClass> orphan);
// Takes ownership of an object away from its view (the object is being attached); null when the
// view does not own it.
std::unique_ptr<CSequenceBaseClass> SequenceView_Release(CSequenceBaseClass* target);
// Called when the engine frees the object behind a view.
void SequenceView_Detach(CSequenceView* view);

// The engine object of a value when it is a live view of the object kind, else null.
CSequenceBaseClass* SequenceView_FromValue(const RValue* value, int32_t kind);
template <typename T>
T* SequenceView_As(const RValue* value, int32_t kind) {
    return static_cast<T*>(SequenceView_FromValue(value, kind));
}

// Sets a result to the object's view, or -1 for null.
void SequenceView_Return(RValue* result, CSequenceBaseClass* target);
