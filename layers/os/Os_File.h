// Files the program reads by name. Only a regular file is opened: a folder, a device, a FIFO or
// a socket under the name counts as missing. The open never waits: an ordinary open of a FIFO
// blocks until something writes to it, so the file is opened non-blocking, checked with fstat,
// and only then switched back to ordinary (blocking) reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A descriptor open for reading (close it with Os_CloseFile), or -1 when the path names no
// regular file or it cannot be opened. `size`, when given, receives the file's size.
int Os_OpenFileForReading(const char* path, uint64_t* size = nullptr);
void Os_CloseFile(int descriptor);
// Reads exactly `length` bytes; false when the file ends early or a read fails.
bool Os_ReadExactly(int descriptor, void* buffer, size_t length);
// The whole regular file; false (and `contents` left alone) when it cannot be opened as one or
// cannot be read to its end.
bool Os_ReadWholeFile(const char* path, std::string& contents);
