// The value pool: the 16-byte RValue cells that hold the named variables of collected objects.
//
// Cells come from an unregistered pool of 16-byte elements and, once returned, sit on a global
// free list linked through their first word. The collector's thread never touches the global
// list: it chains the cells it returns into a list of its own, which the main thread later
// splices onto the global one (ValuePool_SpliceChain).
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

// A chain of returned cells, linked through their first word; tail is the last cell.
struct ValueCellChain {
    RValue* head;
    RValue* tail;
    int32_t count;
};

// Forgets every block and returned cell; run by the first collected object of the process.
void ValuePool_Init();

// A cell for a named variable: the most recently returned one, else a fresh one from the pool.
// Its contents are whatever the cell last held; the caller writes kind, flags and payload.
RValue* ValuePool_Alloc();

// Returns a cell: onto the given chain (the collector thread's own list) when there is one,
// else onto the global free list.
void ValuePool_Free(RValue* cell, ValueCellChain* chain);

// Main thread: puts every cell of the chain in front of the global free list and empties it.
void ValuePool_SpliceChain(ValueCellChain* chain);

// Cells on the global free list.
int32_t ValuePool_FreeListCount();
