// Include in exactly one source of a test program that talks to an X server. The desktop's
// D-Bus library, which SDL starts on X11, keeps a buffer it never frees; the leak checker is
// told to ignore it. Tests on the X server also leave SDL's video running until the process
// ends, so that the library is still loaded (and named in the frames) when the check runs.
#pragma once

extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
