// What the input state block's own files share.
#pragma once

#include "Files/IO/IO_Input.h"

IOPendingInput& IO_PendingForWrite();
// True once: on the process's first frame.
bool IO_TakeFirstFrame();
bool IO_IsRecording();
bool IO_IsPlayingBack();
// The virtual-key table exists from the start (so the options file can fill it before
// "IO Init"); this sets each entry's id without touching what was loaded.
void IO_VirtualKeys_EnsureTable();
