// Output helpers that are safe to call from a signal handler: no allocation, no stdio, no locks.
#pragma once

#include <cstddef>
#include <cstdint>

void Crash_WriteText(int fd, const char* text);
void Crash_WriteDecimal(int fd, int64_t value);
void Crash_WriteHex(int fd, uint64_t value, int minimumDigits);
// Copies from the file at path into fd until its end (nothing when it cannot be opened).
void Crash_CopyFile(int fd, const char* path);
// Appends text to a fixed buffer, keeping it terminated; false when it did not fit.
bool Crash_Append(char* buffer, size_t size, const char* text);
