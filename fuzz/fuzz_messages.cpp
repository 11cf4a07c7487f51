// Fuzzes what arrives from other devices. Input layout:
//   byte 0: bit 0 room master, bit 1 match started, bits 2-3 current seat, bits 4-5 own seat,
//           bit 6 read the rest as a TCP stream and an advertisement instead;
//   then chunks separated by '\0': a chunk whose first byte is 1 reports a departure (seat from
//   its second byte); any other chunk is a received text, its first byte choosing the sender.
// After every step the session must stay inside its data model; anything else aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/CustomVar.h"
#include "game/NearbyVar.h"
#include "engine/Log.h"
#include "net/LanDiscovery.h"
#include "net/LanFrame.h"
#include "tests/net/FakeNearby.h"

namespace {

using CV = CustomVar;

const char* const kSenders[] = {"SERVER", "ep-1", "ep-2", "ep-3", "ep-stranger", ""};

void require(bool ok) {
    if (!ok) std::abort();
}

void checkSession() {
    require(CV::w_jmlBermain >= 0 && CV::w_jmlBermain <= 4);
    require(CV::w_idxPlayer >= -1 && CV::w_idxPlayer <= 3);
    require(CV::w_pawn >= -1 && CV::w_pawn <= 3);
    require(CV::w_step >= 1 && CV::w_step <= 6);
    require(CV::w_stateSpin >= 0 && CV::w_stateSpin <= 2);
    require(CV::w_currentPlayer >= 0 && CV::w_currentPlayer <= 3);
    for (int t : CV::w_typePlayer) require(t == 0 || t == 1);
    require(NearbyVar::state >= NearbyVar::STATE_IDLE && NearbyVar::state <= NearbyVar::STATE_JOINED_ROOM);
    // Whatever the handler sends is one well-formed message of bounded size.
    for (const fake::Call& c : fake::take()) {
        if (c.name.rfind("send", 0) != 0 && c.name != "relayMessage") continue;
        require(!c.a.empty() && c.a.back() == ';' && c.a.size() <= 4096 + 32);
    }
}

void session(uint8_t flags, std::string_view rest) {
    fake::reset();
    CV::room.reset();
    NearbyVar::bridge.reset();
    CV::w_isServer = flags & 1;
    CV::w_isRoomStarted = flags & 2;
    CV::w_currentPlayer = (flags >> 2) & 3;
    CV::w_jmlBermain = 3;
    CV::w_playerID[0] = "SERVER";
    CV::w_playerID[1] = "ep-1";
    CV::w_playerID[2] = "ep-2";
    if (CV::w_isServer) {
        CV::w_idxPlayer = 0;
        NearbyVar::state = NearbyVar::STATE_CREATED_ROOM;
    } else {
        CV::w_idxPlayer = (flags >> 4) & 3;
        NearbyVar::state = NearbyVar::STATE_JOINED_ROOM;
    }
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find('\0', start);
        if (end == std::string_view::npos) end = rest.size();
        const std::string_view chunk = rest.substr(start, end - start);
        start = end + 1;
        if (chunk.empty()) continue;
        const uint8_t head = static_cast<uint8_t>(chunk[0]);
        if (head == 1) {
            const int seat = chunk.size() > 1 ? static_cast<int8_t>(chunk[1]) : 0;
            CV::handleDisconnected(seat);
        } else {
            const char* sender = kSenders[head % (sizeof kSenders / sizeof kSenders[0])];
            NearbyVar::onMessageReceived(sender, std::string(chunk.substr(1)));
            NearbyVar::pumpCallbacks();
        }
        checkSession();
    }
}

void stream(std::string_view data) {
    // The stream arrives in pieces whose sizes the data itself picks.
    lan::FrameReader reader;
    size_t at = 0;
    while (at < data.size()) {
        const size_t piece = 1 + static_cast<uint8_t>(data[at]) % 64;
        const size_t n = std::min(piece, data.size() - at);
        reader.append(data.data() + at, n);
        at += n;
        while (auto f = reader.next()) require(f->payload.size() <= lan::kMaxFramePayload);
    }
    if (auto ad = lan::decodeRoomAd(data)) {
        const auto again = lan::decodeRoomAd(lan::encodeRoomAd(*ad));
        require(again && again->roomId == ad->roomId && again->tcpPort == ad->tcpPort && again->name == ad->name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 0x40) {
        stream(rest);
    } else {
        session(data[0], rest);
    }
    return 0;
}
