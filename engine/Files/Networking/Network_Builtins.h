// The network builtins (the "Networking.." group): sockets, servers, connects, sends, name
// look-up and settings. Registering clears the socket table and installs the per-frame pass.
#pragma once

void Network_RegisterBuiltins();
