// The network and HTTP blocks register every builtin under its name and argument count.
#include <gtest/gtest.h>

#include <string>

#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Args.h"
#include "Files/Function/Function_File.h"
#include "Files/Function/Function_Http.h"
#include "Files/Networking/Network_Builtins.h"
#include "Files/Networking/Network_Table.h"

namespace {

struct NetworkRegistered {
    const char* name;
    int32_t argCount;
};

void ExpectBlock(const std::vector<NetworkRegistered>& block) {
    ASSERT_EQ(Function_Count(), static_cast<int32_t>(block.size()));
    for (size_t i = 0; i < block.size(); ++i) {
        QKBuiltinEntry* entry = nullptr;
        QKBuiltinRoutine routine = nullptr;
        int32_t argCount = 0;
        ASSERT_TRUE(Function_GetEntry(static_cast<int32_t>(i), &entry, &routine, &argCount));
        EXPECT_EQ(std::string(entry->name), block[i].name);
        EXPECT_EQ(argCount, block[i].argCount) << block[i].name;
        EXPECT_NE(routine, nullptr) << block[i].name;
    }
    Function_FreeTable();
}

TEST(NetworkRegistry, NetworkAndHttpBlocksRegisterTheirBuiltinsInOrder) {
    Network_RegisterBuiltins();
    ExpectBlock({{"network_create_socket", 1}, {"network_create_socket_ext", 2}, {"network_create_server", 3},
                 {"network_create_server_raw", 3}, {"network_connect", 3}, {"network_connect_raw", 3},
                 {"network_connect_async", 3}, {"network_connect_raw_async", 3}, {"network_send_packet", 3},
                 {"network_send_raw", 3}, {"network_send_broadcast", 4}, {"network_send_udp", 5},
                 {"network_send_udp_raw", 5}, {"network_resolve", 1}, {"network_destroy", 1},
                 {"network_set_timeout", 3}, {"network_set_config", 2}});
}

// The HTTP builtins take the entries the file group registered for them.
TEST(NetworkRegistry, HttpRoutinesReplaceTheFileGroupsPlaceholders) {
    File_RegisterBuiltins();
    const int32_t count = Function_Count();
    HTTP_InstallBuiltins();
    EXPECT_EQ(Function_Count(), count);
    const NetworkRegistered http[] = {{"http_get", 1}, {"http_get_file", 2}, {"http_post_string", 2},
                                      {"http_request", 4}, {"http_set_request_crossorigin", 1},
                                      {"http_get_request_crossorigin", 0}};
    for (const NetworkRegistered& row : http) {
        QKBuiltinEntry* entry = nullptr;
        QKBuiltinRoutine routine = nullptr;
        int32_t argCount = 0;
        ASSERT_TRUE(Function_GetEntry(Function_FindBuiltin(row.name), &entry, &routine, &argCount)) << row.name;
        EXPECT_EQ(argCount, row.argCount) << row.name;
        EXPECT_NE(routine, &F_NotAvailable) << row.name;
    }
    Function_FreeTable();
}

}  // namespace
