// Reliable UDP: sequenced datagrams that the receiver acknowledges and the sender sends again
// until they are. Inside a plain datagram, words little-endian: the engine's CRC register of
// every byte from offset 4, the kind (0 unsequenced, 1 sequenced, 2 acknowledgements), then the
// sequence number (kinds 1 and 2) and the payload or the acknowledged sequence numbers.
//
// Acknowledgements go out at most once a second per peer; a datagram not acknowledged within
// 3 seconds is sent again. Acknowledgements are themselves neither kept for resending nor
// acknowledged, and a duplicate is acknowledged again without being delivered, so nothing is
// sent forever. Peers and pending datagrams belong to their socket and go with it.
#pragma once

#include <cstddef>
#include <cstdint>

class qkSocket;

constexpr int64_t kRelyAckIntervalUs = 1000000;
constexpr int64_t kRelyResendUs = 3000000;
constexpr int32_t kRelyRingSize = 255;
// Peers remembered per socket; the oldest is forgotten beyond this.
constexpr int32_t kRelyMaxPeersPerSocket = 64;
// A datagram is given up after this many sendings without an acknowledgement.
constexpr int32_t kRelyMaxSendings = 20;

// A received datagram of a socket with reliable UDP on: true with the payload to deliver.
bool Rely_Receive(qkSocket* socket, const uint8_t* data, size_t length, const uint8_t** payload, size_t* payloadLength);
// Sends the bytes as a sequenced datagram and keeps it until acknowledged: the payload bytes
// sent, the negative send result, or -4.
int32_t Rely_SendReliable(int32_t networkId, const char* host, int32_t port, const uint8_t* data, size_t size);
// The timers: acknowledgements due, datagrams to send again.
void Rely_Update();
// The socket is gone: its peers and pending datagrams go too.
void Rely_ForgetSocket(int32_t networkId);
void Rely_FreeAll();
int32_t Rely_PendingCount();
