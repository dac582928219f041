// CInstance: an instance of an object placed in the current room, the self and other of every
// event. Here it holds only what the collector and the room's instance lists use; the room
// instance's own state (position, motion, sprite, alarms, paths) is added with the instance
// services.
#pragma once

#include <cstdint>

#include "Platform/QKObjectBase.h"

class CInstance : public QKObjectBase {
public:
    // A new instance with its id, registered with the collector.
    explicit CInstance(int32_t id);
    // Leaves the collector's object table.
    ~CInstance() override;

    // Marks the instance and queues the sequence instance that plays it.
    bool Mark(uint32_t* bitmap, int32_t bitmapBits) override;
    // Clears the weak references, releases the variables and deletes the instance.
    void Free(bool keepMap) override;
    // Releases the variables for the main thread and deletes the instance.
    void ThreadFree(bool keepMap, GCThreadFreeContext* context) override;
    // Detaches the instance from the engine before release.
    void PreFree() override;

    QKObjectBase* m_sequenceInstance = nullptr;  // the sequence instance playing it, or null
    uint32_t m_instanceFlags = 0;                 // INSTANCE_FLAG_*
    int32_t m_id;
    CInstance* m_next = nullptr;      // links in the room's depth-ordered instance list
    CInstance* m_previous = nullptr;
};

// Instance flags.
constexpr uint32_t INSTANCE_FLAG_DESTROYED = 0x1;
constexpr uint32_t INSTANCE_FLAG_DEACTIVATED = 0x2;
