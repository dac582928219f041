// oNetworker: a TCP server on the first free port from 47000, a client that connects to it with
// the engine handshake, and one packet sent from the client. The networking event logs the
// connection and the packet's payload and ends the game on the data.
#include "Files/Code/Code_Facade.h"
#include "e2e/game/E2E_Game.h"

using tsl::global;
using tsl::Value;

TSL_VAR(server);
TSL_VAR(client);
TSL_GLOBAL(async_load);
TSL_FUNC(string);
TSL_FUNC(game_end);
TSL_FUNC(ds_map_find_value);
TSL_FUNC(network_create_server);
TSL_FUNC(network_create_socket);
TSL_FUNC(network_connect);
TSL_FUNC(network_send_packet);
TSL_FUNC(buffer_create);
TSL_FUNC(buffer_write);
TSL_FUNC(buffer_read);
TSL_FUNC(buffer_tell);
TSL_FUNC(buffer_delete);
TSL_USES_SCRIPT(e2e_say);

namespace {

constexpr int kNetworkerFirstPort = 47000;
constexpr int kNetworkerPorts = 100;
constexpr int kBufferGrow = 1;
constexpr int kBufferString = 11;

}  // namespace

TSL_EVENT(oNetworker, Create, 0) {
    self[v::server] = -1;
    for (int port = kNetworkerFirstPort; port < kNetworkerFirstPort + kNetworkerPorts && self[v::server] < 0; ++port) {
        self[v::server] = fn::network_create_server(0, port, 4);
        if (self[v::server] >= 0) {
            self[v::client] = fn::network_create_socket(0);
            fn::e2e_say("oNetworker", Value("connect ") + fn::string(fn::network_connect(self[v::client], "127.0.0.1", port)));
        }
    }
    const Value buffer = fn::buffer_create(16, kBufferGrow, 1);
    fn::buffer_write(buffer, kBufferString, "hello");
    fn::e2e_say("oNetworker", Value("sent ") + fn::string(fn::network_send_packet(self[v::client], buffer, fn::buffer_tell(buffer))));
    fn::buffer_delete(buffer);
}

TSL_EVENT(oNetworker, Other, 68) {
    const Value map = global[g::async_load];
    const Value type = fn::ds_map_find_value(map, "type");
    if (type == 1) fn::e2e_say("oNetworker", "client connected");
    if (type == 3) {
        const Value payload = fn::buffer_read(fn::ds_map_find_value(map, "buffer"), kBufferString);
        fn::e2e_say("oNetworker", Value("data ") + payload + " size=" + fn::string(fn::ds_map_find_value(map, "size")));
        fn::game_end();
    }
}
