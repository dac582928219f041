// What the layer, element, tile and tilemap builtins share: their count check, how an argument
// names a layer or an element of the target room, and their results.
#pragma once

#include <cstdint>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Function/Function_Args.h"
#include "Files/Room/Room_LayerOps.h"
#include "Files/Room/Room_Layers.h"

// False, after raising "<name>() - wrong number of arguments", when the count differs.
inline bool LayerBuiltin_CountIs(int32_t argc, int32_t expected, const char* name) {
    if (argc == expected) return true;
    Code_Error("%s() - wrong number of arguments", name);
    return false;
}

// False, after raising the builtin's own count text, when the count differs.
inline bool LayerBuiltin_CountIsOr(int32_t argc, int32_t expected, const char* countText) {
    if (argc == expected) return true;
    Code_Error("%s", countText);
    return false;
}

// A string names a layer (any case); any other kind is a layer id.
inline CLayer* LayerBuiltin_FindLayer(CRoom* room, const RValue* args, int32_t index) {
    if (RValue_KindOf(&args[index]) == KIND_STRING) {
        const char* name = QKGetString(args, index);
        return room != nullptr ? Layer_GetByName(room, name) : nullptr;
    }
    const int32_t id = QKGetInt32(args, index);
    return room != nullptr ? Layer_GetById(room, id) : nullptr;
}

// The element an argument names when it is of the given kind, else null.
template <typename Element>
Element* LayerBuiltin_FindElement(CRoom* room, const RValue* args, int32_t index, int32_t type) {
    const int32_t id = QKGetInt32(args, index);
    if (room == nullptr) return nullptr;
    CLayerElement* element = Layer_GetElement(room, id, nullptr);
    if (element == nullptr || element->m_type != type) return nullptr;
    return static_cast<Element*>(element);
}

// A new array of numbers as the result.
inline void LayerBuiltin_ReturnIds(RValue* result, const std::vector<double>& ids) {
    Array_CreateOfReals(result, static_cast<int32_t>(ids.size()), ids.data());
}

// An unsigned 32-bit field as a number from 0 to 4294967295.
inline void LayerBuiltin_ReturnUnsigned(RValue* result, uint32_t value) {
    Builtin_ReturnReal(result, static_cast<double>(value));
}

// The tile set of a background asset; false when there is none.
inline bool LayerBuiltin_FindTileset(int32_t index, RoomTileset* out) {
    const RoomServices& services = Room_Services();
    return services.tileset != nullptr && services.tileset(index, out);
}

// Elements made by builtins are bound at once in the running room, later in any other.
inline int32_t LayerBuiltin_AddElement(CRoom* room, CLayer* layer, CLayerElement* element) {
    return Layer_AddElement(room, layer, element, room == g_RunRoom);
}

// The removal of the element destroy builtins: any kind of element with that id, and an
// automatic layer left empty goes with it. Unknown ids are ignored.
void LayerBuiltin_RemoveElement(CRoom* room, int32_t elementId);
