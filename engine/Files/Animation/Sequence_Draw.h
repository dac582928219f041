// Drawing a sequence element: the evaluated track tree of its sequence instance, through the
// world matrix. Graphic tracks draw their sprite frame, sequence tracks their nested sequence,
// and clip masks draw a mask into the stencil buffer and their subject through it.
#pragma once

#include <cstdint>

struct DrawRect;
class CLayer;
struct CLayerElement;

void Draw_SequenceElement(const DrawRect& rect, CLayer* layer, CLayerElement* element);

// Nine render states saved around clip masks; a field holding the marker is left alone.
struct StencilStateSnapshot {
    static constexpr uint32_t kUnset = 0xCAFEBABEu;
    static constexpr int32_t kStates[9] = {30, 25, 29, 28, 24, 4, 5, 10, 11};
    uint32_t values[9];
    void Clear();
    void Capture();
    void Restore() const;
    // The field of a render-state number.
    uint32_t& Field(int32_t state);
};

// Open clip masks (tests): how many are open now.
int32_t Sequence_OpenClipMaskCount();
