// A small two-bone skeleton in the skeleton layer's text formats: a root with an arm bone,
// a region on the root, a mesh and a bounding box on the arm, a clipping polygon around the
// arm's mesh, one event and two animations.
#pragma once

namespace test_skeleton {

// One 8 x 4 page: region "body" is the left 4 x 4, region "arm" the right 4 x 4.
inline constexpr const char kAtlas[] =
    "page tex.png\n"
    "size 8 4\n"
    "region body\n"
    "xy 0 0\n"
    "size 4 4\n"
    "region arm\n"
    "xy 4 0\n"
    "size 4 4\n";

inline constexpr const char kJson[] = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "length": 10, "x": 10, "y": 0}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "clip", "bone": "arm", "attachment": "clip", "color": [1, 1, 1, 1]},
    {"name": "arm", "bone": "arm", "attachment": "arm", "color": [1, 0.5, 0.25, 1], "dark": [0.1, 0.2, 0.3]},
    {"name": "hitbox", "bone": "arm", "attachment": "hitbox"}
  ],
  "skins": [
    {"name": "default", "attachments": [
      {"slot": "body", "name": "body", "width": 8, "height": 8},
      {"slot": "clip", "name": "clip", "type": "clipping", "end": "arm",
       "vertices": [0, -2, 4, -2, 4, 2, 0, 2]},
      {"slot": "arm", "name": "arm", "type": "mesh",
       "vertices": [0, -2, 8, -2, 8, 2, 0, 2], "uvs": [0, 1, 1, 1, 1, 0, 0, 0],
       "triangles": [0, 1, 2, 2, 3, 0]},
      {"slot": "hitbox", "name": "hitbox", "type": "boundingbox",
       "vertices": [0, -5, 20, -5, 20, 5, 0, 5]}
    ]},
    {"name": "alt", "attachments": [
      {"slot": "body", "name": "body", "region": "arm", "width": 4, "height": 4}
    ]}
  ],
  "events": [{"name": "step", "int": 3, "float": 0.5, "string": "left"}],
  "animations": [
    {"name": "swing", "timelines": [
       {"type": "rotate", "bone": "arm", "keys": [[0, 0], [1, 90]]}
     ],
     "events": [{"time": 0.5, "name": "step"}, {"time": 0.75, "name": "step", "string": "right", "int": 7}]},
    {"name": "idle", "duration": 2, "timelines": [
       {"type": "attachment", "slot": "arm", "keys": [[0, null]]}
     ]}
  ]
})";

}  // namespace test_skeleton
