#include "Files/Networking/Network_Reliable.h"

#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include "Files/Networking/Network_Socket.h"
#include "Files/Networking/Network_Table.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_Crc32.h"

namespace {

constexpr uint32_t kRelyKindUnsequenced = 0;
constexpr uint32_t kRelyKindSequenced = 1;
constexpr uint32_t kRelyKindAcks = 2;
constexpr size_t kRelyHeader = 12;

struct RelyPeer {
    std::string address;
    int32_t port = 0;
    int32_t networkId = -1;
    uint32_t ring[kRelyRingSize] = {};
    int32_t ringFilled = 0;  // slots ever written, for the duplicate check
    uint8_t ringStart = 0;   // first sequence not yet acknowledged
    uint8_t ringEnd = 0;
    int64_t lastAck = 0;
};

struct RelyPending {
    uint32_t sequence = 0;
    std::vector<uint8_t> datagram;
    std::string address;
    int32_t port = 0;
    int32_t networkId = -1;
    int64_t sentAt = 0;
    int32_t sendings = 1;
};

std::list<RelyPeer> g_RelyPeers;       // in arrival order
std::list<RelyPending> g_RelyPending;  // in sending order
uint32_t g_RelyNextSequence = 1;

// The socket of an id (or its server's listening socket), or null.
qkSocket* RelySocket(int32_t networkId) {
    NetworkEntry* entry = Network_EntryInUse(networkId);
    return entry != nullptr ? entry->socket : nullptr;
}

int RelySendRaw(int32_t networkId, const std::string& address, int32_t port, const std::vector<uint8_t>& datagram) {
    qkSocket* socket = RelySocket(networkId);
    if (socket == nullptr) return -1;
    return socket->SendToPacket(address.c_str(), port, datagram.data(), datagram.size(), false);
}

std::vector<uint8_t> RelyDatagram(uint32_t kind, uint32_t sequence, const uint8_t* data, size_t size) {
    std::vector<uint8_t> datagram(kRelyHeader + size);
    Network_WriteWord(datagram.data() + 4, kind);
    Network_WriteWord(datagram.data() + 8, sequence);
    if (size > 0) std::copy(data, data + size, datagram.begin() + kRelyHeader);
    Network_WriteWord(datagram.data(), Crc32_Bytes(datagram.data() + 4, datagram.size() - 4));
    return datagram;
}

void RelyFlushAcks(RelyPeer& peer) {
    if (peer.ringStart == peer.ringEnd) return;
    std::vector<uint8_t> sequences;
    for (uint8_t at = peer.ringStart; at != peer.ringEnd; at = static_cast<uint8_t>((at + 1) % kRelyRingSize)) {
        uint8_t word[4];
        Network_WriteWord(word, peer.ring[at]);
        sequences.insert(sequences.end(), word, word + 4);
    }
    const std::vector<uint8_t> datagram = RelyDatagram(kRelyKindAcks, g_RelyNextSequence++, sequences.data(), sequences.size());
    RelySendRaw(peer.networkId, peer.address, peer.port, datagram);
    peer.ringStart = peer.ringEnd;
    peer.lastAck = Network_Now();
}

RelyPeer* RelyFindPeer(int32_t networkId, const std::string& address, int32_t port) {
    for (RelyPeer& peer : g_RelyPeers) {
        if (peer.networkId == networkId && peer.port == port && peer.address == address) return &peer;
    }
    return nullptr;
}

RelyPeer& RelyAddPeer(int32_t networkId, const std::string& address, int32_t port) {
    int32_t count = 0;
    for (const RelyPeer& peer : g_RelyPeers) count += peer.networkId == networkId ? 1 : 0;
    if (count >= kRelyMaxPeersPerSocket) {
        auto oldest = std::find_if(g_RelyPeers.begin(), g_RelyPeers.end(),
                                   [networkId](const RelyPeer& peer) { return peer.networkId == networkId; });
        g_RelyPeers.erase(oldest);
    }
    RelyPeer& peer = g_RelyPeers.emplace_back();
    peer.networkId = networkId;
    peer.address = address;
    peer.port = port;
    peer.lastAck = Network_Now();
    return peer;
}

// Notes a sequenced datagram for acknowledgement; false when it arrived before.
bool RelyNoteReceived(int32_t networkId, const std::string& address, int32_t port, uint32_t sequence) {
    RelyPeer* found = RelyFindPeer(networkId, address, port);
    RelyPeer& peer = found != nullptr ? *found : RelyAddPeer(networkId, address, port);
    const bool duplicate = std::find(peer.ring, peer.ring + peer.ringFilled, sequence) != peer.ring + peer.ringFilled;
    if (duplicate) Console_Debug().Output("Already received packet %d from %s:%d\n", static_cast<int>(sequence), address.c_str(), port);
    // A duplicate is acknowledged again: its sender missed the first acknowledgement.
    peer.ring[peer.ringEnd] = sequence;
    peer.ringEnd = static_cast<uint8_t>((peer.ringEnd + 1) % kRelyRingSize);
    peer.ringFilled = std::min(peer.ringFilled + 1, kRelyRingSize);
    if ((peer.ringEnd + 1) % kRelyRingSize == peer.ringStart) RelyFlushAcks(peer);
    return !duplicate;
}

void RelyAcknowledge(int32_t networkId, const std::string& address, int32_t port, uint32_t sequence) {
    g_RelyPending.remove_if([&](const RelyPending& pending) {
        return pending.sequence == sequence && pending.networkId == networkId && pending.port == port &&
               pending.address == address;
    });
}

}  // namespace

bool Rely_Receive(qkSocket* socket, const uint8_t* data, size_t length, const uint8_t** payload, size_t* payloadLength) {
    const std::string& address = socket->m_peerText;
    const int32_t port = socket->m_port;
    if (length < 8) {
        Console_Debug().Output("RELY: malformed packet from %s:%d (too short).  discarding!\n", address.c_str(), port);
        return false;
    }
    if (Crc32_Bytes(data + 4, length - 4) != Network_ReadWord(data)) {
        Console_Debug().Output("RELY: crc on incoming packet from %s:%d does not match, discarding!\n", address.c_str(), port);
        return false;
    }
    const uint32_t kind = data[4];
    if (kind == kRelyKindUnsequenced) {
        *payload = data + 8;
        *payloadLength = length - 8;
        return true;
    }
    if ((kind == kRelyKindSequenced || kind == kRelyKindAcks) && length < kRelyHeader) {
        Console_Debug().Output("RELY: malformed packet from %s:%d (too short).  discarding!\n", address.c_str(), port);
        return false;
    }
    if (kind == kRelyKindSequenced) {
        if (!RelyNoteReceived(socket->m_networkId, address, port, Network_ReadWord(data + 8))) return false;
        *payload = data + kRelyHeader;
        *payloadLength = length - kRelyHeader;
        return true;
    }
    if (kind == kRelyKindAcks) {
        for (size_t at = kRelyHeader; at + 4 <= length; at += 4) {
            RelyAcknowledge(socket->m_networkId, address, port, Network_ReadWord(data + at));
        }
        return false;
    }
    Console_Debug().Output("RELY: malformed packet from %s:%d (unknown type).  discarding!\n", address.c_str(), port);
    return false;
}

int32_t Rely_SendReliable(int32_t networkId, const char* host, int32_t port, const uint8_t* data, size_t size) {
    const uint32_t sequence = g_RelyNextSequence++;
    RelyPending pending;
    pending.sequence = sequence;
    pending.datagram = RelyDatagram(kRelyKindSequenced, sequence, data, size);
    pending.address = host != nullptr ? host : "";
    pending.port = port;
    pending.networkId = networkId;
    pending.sentAt = Network_Now();
    const int sent = RelySendRaw(networkId, pending.address, port, pending.datagram);
    // The host as sent to is resolved, so acknowledgements (which carry the sender's dotted
    // address) find the entry.
    const std::string resolved = Network_ResolveToText(pending.address.c_str());
    if (!resolved.empty()) pending.address = resolved;
    g_RelyPending.push_back(std::move(pending));
    if (sent > static_cast<int>(kRelyHeader)) return sent - static_cast<int>(kRelyHeader);
    return sent < 0 ? sent : -4;
}

void Rely_Update() {
    const int64_t now = Network_Now();
    for (RelyPeer& peer : g_RelyPeers) {
        if (now - peer.lastAck > kRelyAckIntervalUs) RelyFlushAcks(peer);
    }
    std::list<RelyPending> resent;
    while (!g_RelyPending.empty() && now - g_RelyPending.front().sentAt > kRelyResendUs) {
        RelyPending pending = std::move(g_RelyPending.front());
        g_RelyPending.pop_front();
        if (pending.sendings >= kRelyMaxSendings) continue;
        if (RelySendRaw(pending.networkId, pending.address, pending.port, pending.datagram) < 0) continue;
        pending.sentAt = now;
        ++pending.sendings;
        resent.push_back(std::move(pending));
    }
    g_RelyPending.splice(g_RelyPending.end(), resent);
}

void Rely_ForgetSocket(int32_t networkId) {
    g_RelyPeers.remove_if([networkId](const RelyPeer& peer) { return peer.networkId == networkId; });
    g_RelyPending.remove_if([networkId](const RelyPending& pending) { return pending.networkId == networkId; });
}

void Rely_FreeAll() {
    g_RelyPeers.clear();
    g_RelyPending.clear();
}

int32_t Rely_PendingCount() { return static_cast<int32_t>(g_RelyPending.size()); }
