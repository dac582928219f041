// Asynchronous save and load groups: buffer_save_async and buffer_load_async collect files,
// inside a group (buffer_async_group_begin / _end) or alone under the group "default"; the
// group becomes one request of the asynchronous request list, whose next walk does all the file
// work and delivers one ev_async_save_load event with the map {"id", "status", "error"}.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Files/Function/Function_Args.h"
#include "Files/IO/IO_AsyncRequests.h"

// One file of a group.
struct AsyncSaveLoadEntry {
    int32_t handle = -1;        // the buffer (loads read into it; saves copied from it)
    std::string fileName;
    std::vector<uint8_t> data;  // saves: the bytes as they were when the save was asked for
    int32_t count = 0;          // loads: bytes to copy in, -1 for the whole file
    int32_t offset = 0;         // loads: where in the buffer they go
};

// The request of one group.
class ASYNC_SAVE_LOAD_REQ_CONTEXT : public HTTP_REQ_CONTEXT {
public:
    ASYNC_SAVE_LOAD_REQ_CONTEXT(std::vector<AsyncSaveLoadEntry> entries, const std::string& groupName, bool save,
                                bool fromGroup);

    std::vector<AsyncSaveLoadEntry> m_entries;
    std::string m_groupName;
    bool m_save;
    int32_t m_status = 1;   // 0 once a file fails
    int32_t m_error = 0;
    bool m_fromGroup;       // made by buffer_async_group_end
};

// Turns the entries into a request: its id, or -1 when a load group mixes files of the program
// folder with files of the save folder (raising an error).
int32_t AsyncSaveLoad_Submit(bool save, std::vector<AsyncSaveLoadEntry> entries, const std::string& groupName,
                             bool fromGroup);
// The request's per-frame callback: writes or reads every file, then completes the request.
void AsyncSaveLoad_DoFiles(HTTP_REQ_CONTEXT* request);
// The request's process callback: the event map and ev_async_save_load.
int32_t AsyncSaveLoad_Result(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapIndex);
// Forgets the open group, the pending files and the options (tests).
void AsyncSaveLoad_Reset();

QK_BUILTIN(F_buffer_save_async);
QK_BUILTIN(F_buffer_load_async);
QK_BUILTIN(F_buffer_async_group_begin);
QK_BUILTIN(F_buffer_async_group_end);
QK_BUILTIN(F_buffer_async_group_option);
