// Keeps the system's graphics drivers loaded once a test has used them. Mesa unloads its
// driver when the last display connection closes; a driver that is gone leaves the leak
// checker with nameless frames for the buffers it never frees, which then cannot be told
// apart from the program's own. Call after creating a window with an OpenGL context.
#pragma once

#include <dlfcn.h>
#include <link.h>

#include <cstring>

inline void Test_KeepGraphicsDriversLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "_dri.so") != nullptr) {
                // Taking a reference with RTLD_NODELETE keeps the library until the process ends.
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}
