// What every builtin-variable getter and setter shares: how a written value becomes a number,
// an integer or a flag, how an array index picks a slot, and how results are filled in.
#pragma once

#include <cstdint>
#include <string>

struct RValue;

// The written value as a number: a number as it is, any other kind through the value-to-real
// conversion.
double Variable_ToNumber(const RValue* value);
// The number rounded to the nearest integer, ties to even; 0 for NaN, infinities and values
// outside the 32-bit range.
int32_t Variable_RoundToInt(double number);
int32_t Variable_ToInt(const RValue* value);
// A flag: the rounded number compared with 0.5 (so only 1 and above give true).
bool Variable_ToFlag(const RValue* value);
// The slot of an array variable with slotCount slots: the index when it is in range, else 0
// (a plain access without brackets passes ARRAY_NO_INDEX, which is out of range).
int32_t Variable_SlotIndex(int32_t arrayIndex, int32_t slotCount);

// Results: the out value becomes a number, a string (a copy of text; null gives ""), undefined,
// a pointer or an int64, with flags 0.
void Variable_SetNumber(RValue* out, double number);
void Variable_SetText(RValue* out, const char* text);
void Variable_SetUndefined(RValue* out);
void Variable_SetPointer(RValue* out, void* pointer);
void Variable_SetInt64(RValue* out, int64_t number);
// A getter's number result: sets it and reports the read as done.
inline bool Variable_GiveNumber(RValue* out, double number) {
    Variable_SetNumber(out, number);
    return true;
}
// A string value of a folder path, with one backslash added when the path ends in neither "/"
// nor "\". An empty path stays empty: it names no folder to add a separator to.
void Variable_SetFolderString(RValue* out, const std::string& path);
