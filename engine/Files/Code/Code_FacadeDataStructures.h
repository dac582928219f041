// The direct container entries of game code: grid create, cell read and write, map add, stack
// create, pop and push, called without the builtin dispatcher.
//
//   Value board = ds::GridCreate(8, 9);
//   ds::GridSet(board, x, y, unit);
//   Value held = ds::GridGet(board, x, y);
//   ds::StackPush(history, command, turn);
#pragma once

#include <utility>

#include "Files/Code/Code_FacadeValue.h"
#include "Files/Support/Support_DataStructures_Grid.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "Files/Support/Support_DataStructures_Sequences.h"

namespace tsl::ds {

inline Value GridCreate(const Value& width, const Value& height) {
    return Value(static_cast<double>(DS_GridCreateDirect(width.Int(), height.Int())));
}

inline Value GridGet(const Value& grid, const Value& x, const Value& y) {
    Value cell;
    DS_GridGetDirect(cell.Raw(), grid.Int(), x.Int(), y.Int());
    return cell;
}

inline void GridSet(const Value& grid, const Value& x, const Value& y, const Value& value) {
    DS_GridSetDirect(grid.Int(), x.Int(), y.Int(), value.Raw());
}

inline bool MapAdd(const Value& map, const Value& key, const Value& value) {
    return DS_MapAddDirect(map.Int(), key.Raw(), value.Raw());
}

inline Value StackCreate() { return Value(static_cast<double>(DS_StackCreateDirect())); }

// The popped value; undefined for an empty stack (and after the error of an invalid handle).
inline Value StackPop(const Value& stack) {
    const RValue* popped = DS_StackPopDirect(stack.Int());
    return popped != nullptr ? Value(*popped) : Value();
}

template <typename... A>
void StackPush(const Value& stack, A&&... values) {
    const Value held[] = {Value(std::forward<A>(values))...};
    RValue* pointers[sizeof...(A) + 1] = {const_cast<RValue*>(stack.Raw())};
    for (size_t i = 0; i < sizeof...(A); ++i) pointers[i + 1] = const_cast<RValue*>(held[i].Raw());
    DS_StackPushDirect(static_cast<int32_t>(sizeof...(A) + 1), pointers);
}

}  // namespace tsl::ds
