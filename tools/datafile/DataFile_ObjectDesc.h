// Descriptions of the object table (OBJT) and the timelines (TMLN) for the writer.
//
// Layouts written (every offset is a file offset, 0 = none; all records lie in their chunk):
// - OBJT: u32 count, count offsets of object records (0 = no object at that index). Object
//   record: name, sprite, visible, solid, depth, persistent, parent, mask; from bytecode
//   version 6 the physics words (uses physics, sensor, shape, density, restitution, group,
//   linear damping, angular damping, point count P), from version 9 friction, awake and
//   kinematic, then (version 6 on) P float pairs; then the event type count T and T offsets of
//   event lists. T is 15, or one more than the largest event type given. List t: count E and E
//   offsets of event records {number, action count, action record offsets}.
// - Action record: nine words, all 0 but word 8 (byte 32), the code index.
// - TMLN: u32 count, count offsets of timeline records (0 = empty slot). Timeline record:
//   name, moment count M, M pairs {time, offset of the moment's event record}. Event record:
//   {action count, action record offset}.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace datafile {

struct ObjectEventDesc {
    int32_t type = 0;
    int32_t number = 0;
    std::optional<int32_t> codeIndex;  // none: an event record without actions
};

struct ObjectPhysicsDesc {
    bool usesPhysics = false;
    bool sensor = false;
    int32_t shape = 0;
    float density = 0.5f;
    float restitution = 0.1f;
    int32_t group = 0;
    float linearDamping = 0.1f;
    float angularDamping = 0.1f;
    float friction = 0.2f;   // written from bytecode version 9
    bool awake = true;       // version 9
    bool kinematic = false;  // version 9
    std::vector<std::pair<float, float>> points;
};

struct ObjectDesc {
    std::optional<std::string> name;  // none: name offset 0
    int32_t sprite = -1;              // written as given (bit 31 is the mark bit)
    bool visible = true;
    bool solid = false;
    int32_t depth = 0;
    bool persistent = false;
    int32_t parent = -1;
    int32_t mask = -1;
    ObjectPhysicsDesc physics;  // written from bytecode version 6
    std::vector<ObjectEventDesc> events;
    bool empty = false;  // an empty slot (offset 0)
};

struct TimeLineMomentDesc {
    int32_t time = 0;
    std::optional<int32_t> codeIndex;  // none: an event record without an action
    bool noEvent = false;              // the pair's event offset is 0
};

struct TimeLineDesc {
    std::optional<std::string> name;
    std::vector<TimeLineMomentDesc> moments;  // written in this order
    bool empty = false;                       // an empty slot (offset 0)
};

}  // namespace datafile
