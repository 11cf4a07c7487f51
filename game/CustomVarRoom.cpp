// The room message protocol: message builders, the parser and handler, and the session state.
// Messages are text: "code#value;" or "code#value#text;". Everything received is data: it is
// bounded, split and read as numbers and names, never used as a format.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "game/CustomVar.h"
#include "game/NearbyVar.h"
#include "engine/Log.h"

namespace {

constexpr int kSeats = 4;
// A room's messages are a few dozen bytes; anything far longer is not from this game.
constexpr size_t kMaxText = 4096;
const char* const kServerId = "SERVER";

bool isSeat(int v) { return v >= 0 && v < kSeats; }

// Replaces ' ' by '_' and sep by ' ', then cuts at whitespace, skipping empty pieces.
std::vector<std::string> cutAt(const std::string& text, char sep) {
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : text) {
        if (c == ' ') c = '_';
        if (c == sep) c = ' ';
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!piece.empty()) pieces.push_back(std::move(piece));
            piece.clear();
        } else {
            piece.push_back(c);
        }
    }
    if (!piece.empty()) pieces.push_back(std::move(piece));
    return pieces;
}

// Leading decimal digits with an optional sign; anything else reads as 0. Saturates instead of
// overflowing, so a huge number is just out of range.
int readInt(const std::string& field) {
    size_t i = 0;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    long long v = 0;
    for (; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i) {
        if (v <= INT_MAX) v = v * 10 + (field[i] - '0');  // stops growing once out of range
    }
    if (negative) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// The codes that carry a seat: base + seat for seats 0 to 3.
bool isSeatCode(int code, int base) { return code >= base && code < base + kSeats; }

// Codes that only a room master sends; a master ignores them when a client sends them.
bool isMasterOnly(int code) {
    return code == CustomVar::CODE_START_GAME || code == CustomVar::CODE_PREPARE_GAME ||
           code == CustomVar::CODE_REPLY_JML_PLAYER || isSeatCode(code, CustomVar::CODE_REPLY_DATA_PLAYER) ||
           code == CustomVar::CODE_REPLY_STATUS_ROOM || code == CustomVar::CODE_REPLY_IDX ||
           code == CustomVar::CODE_STATE_DISCONNECT_WAIT || code == CustomVar::CODE_STATE_DISCONNECT_PLAY;
}

// Requests that only a room master answers.
bool isRequest(int code) { return code >= CustomVar::CODE_REQ_JML_PLAYER && code <= CustomVar::CODE_REQ_IDX; }

// How many fields (code included) each code reads; 1 when it reads only its code.
size_t fieldsRead(int code) {
    if (code == CustomVar::CODE_NEW_PLAYER || isSeatCode(code, CustomVar::CODE_REPLY_DATA_PLAYER)) return 3;
    switch (code) {
        case CustomVar::CODE_REPLY_JML_PLAYER:
        case CustomVar::CODE_REPLY_STATUS_ROOM:
        case CustomVar::CODE_REPLY_IDX:
        case CustomVar::CODE_STEP:
        case CustomVar::CODE_STATE_PAUSE:
        case CustomVar::CODE_STATE_RESUME:
        case CustomVar::CODE_PAWN:
        case CustomVar::CODE_STATE_DISCONNECT_WAIT:
            return 2;
        default:
            return 1;
    }
}

void drop(int code, const char* why) { eng::log("ROOM: dropped message %d: %s", code, why); }

void reply(const std::string& message, const std::string& sender) {
    NearbyVar::jniSendMessageWithTarget(message, sender);
}

// The room master passes a message on to every client but its origin.
void relay(const std::string& message, const std::string& origin) {
    if (CustomVar::w_isServer) NearbyVar::jniRelayMessage(message, origin);
}

void addPlayer(int value, const std::string& name, const std::string& sender) {
    const int code = CustomVar::CODE_NEW_PLAYER;
    if (CustomVar::w_jmlBermain < 0 || CustomVar::w_jmlBermain >= kSeats) return drop(code, "room full");
    if (CustomVar::w_isServer && CustomVar::getIdx(sender) >= 0) return drop(code, "sender already seated");
    CustomVar::w_playerName[CustomVar::w_jmlBermain] = name;
    CustomVar::w_playerID[CustomVar::w_jmlBermain] = sender;
    CustomVar::w_jmlBermain += 1;
    relay(CustomVar::getIntStringMessage(code, value, name), sender);
}

}  // namespace

std::string CustomVar::getIntMessage(int code, int value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d%c%d%c", code, NearbyVar::DV, value, NearbyVar::LM);
    return buf;
}

std::string CustomVar::getIntStringMessage(int code, int value, const std::string& text) {
    // Two ints of at most 11 characters each and three separators, then the text.
    std::string out(text.size() + 32, '\0');
    const int n = std::snprintf(out.data(), out.size(), "%d%c%d%c%s%c", code, NearbyVar::DV, value, NearbyVar::DV,
                                text.c_str(), NearbyVar::LM);
    out.resize(n < 0 ? 0 : std::min(static_cast<size_t>(n), out.size() - 1));
    return out;
}

std::string CustomVar::getReqMessage(int code) { return getIntMessage(code, 1); }

void CustomVar::checkDoubleMessages(std::string text, std::string sender) {
    if (text.size() > kMaxText) {
        eng::log("ROOM: dropped a text of %zu bytes", text.size());
        return;
    }
    if (text.find(NearbyVar::LM) == std::string::npos) {
        translateMessage(text, sender);
        return;
    }
    for (const std::string& message : cutAt(text, NearbyVar::LM)) translateMessage(message, sender);
}

void CustomVar::translateMessage(std::string message, std::string sender) {
    const std::vector<std::string> fields = cutAt(message, NearbyVar::DV);
    if (fields.empty()) {
        eng::log("ROOM: dropped an empty message");
        return;
    }
    const int code = readInt(fields[0]);
    eng::log("msg_code: %d", code);
    if (fields.size() < fieldsRead(code)) return drop(code, "missing field");
    if (w_isServer && isMasterOnly(code)) return drop(code, "a client may not send it");
    if (!w_isServer && isRequest(code)) return drop(code, "only the room master answers it");
    const int value = fields.size() > 1 ? readInt(fields[1]) : 0;
    const std::string text = fields.size() > 2 ? fields[2] : std::string();

    // Turn inputs count only from the device whose turn it is; the master checks before it
    // applies and relays them, so the clients never see a forged one.
    const bool turnInput = code == CODE_STATE_SPIN || code == CODE_STEP || code == CODE_PAWN;
    if (turnInput && w_isServer && getIdx(sender) != w_currentPlayer) return drop(code, "not the sender's turn");

    switch (code) {
        case CODE_NEW_PLAYER:
            addPlayer(value, text, sender);
            break;
        case CODE_START_GAME:
        case CODE_PREPARE_GAME:
            w_isRoomStarted = true;
            break;
        case CODE_REQ_JML_PLAYER:
            reply(getIntMessage(CODE_REPLY_JML_PLAYER, w_jmlBermain), sender);
            break;
        case CODE_REQ_DATA_PLAYER:
        case CODE_REQ_DATA_PLAYER + 1:
        case CODE_REQ_DATA_PLAYER + 2:
        case CODE_REQ_DATA_PLAYER + 3: {
            const int seat = code - CODE_REQ_DATA_PLAYER;
            reply(getIntStringMessage(CODE_REPLY_DATA_PLAYER + seat, 1, w_playerName[seat]), sender);
            break;
        }
        case CODE_REQ_STATUS_ROOM:
            reply(getIntMessage(CODE_REPLY_STATUS_ROOM, w_isRoomStarted ? 1 : 0), sender);
            break;
        case CODE_REQ_IDX:
            reply(getIntMessage(CODE_REPLY_IDX, getIdx(sender)), sender);
            break;
        case CODE_REPLY_JML_PLAYER:
            if (value < 0 || value > kSeats) return drop(code, "player count out of range");
            w_jmlBermain = value;
            break;
        case CODE_REPLY_DATA_PLAYER:
        case CODE_REPLY_DATA_PLAYER + 1:
        case CODE_REPLY_DATA_PLAYER + 2:
        case CODE_REPLY_DATA_PLAYER + 3: {
            const int seat = code - CODE_REPLY_DATA_PLAYER;
            w_playerName[seat] = text;
            w_typePlayer[seat] = 1;
            break;
        }
        case CODE_REPLY_STATUS_ROOM:
            w_isRoomStarted = value > 0;
            break;
        case CODE_REPLY_IDX:
            if (value < -1 || value >= kSeats) return drop(code, "seat out of range");
            w_idxPlayer = value;
            break;
        case CODE_STATE_SPIN:
            if (w_stateSpin == 0) w_stateSpin = 1;
            relay(getIntMessage(code, 1), sender);
            break;
        case CODE_STEP:
            if (value < 1 || value > 6) return drop(code, "die value out of range");
            w_step = value;
            w_stateSpin = 2;
            relay(getIntMessage(code, value), sender);
            break;
        case CODE_STATE_PAUSE:
            w_paused = true;
            relay(getIntMessage(code, value), sender);
            break;
        case CODE_STATE_RESUME:
            w_paused = false;
            relay(getIntMessage(code, value), sender);
            break;
        case CODE_PAWN:
            if (!isSeat(value)) return drop(code, "pawn out of range");
            w_pawn = value;
            relay(getIntMessage(code, value), sender);
            break;
        case CODE_STATE_DISCONNECT_WAIT:
            if (!isSeat(value)) return drop(code, "seat out of range");
            handlePlayerDC(value);
            break;
        case CODE_STATE_DISCONNECT_PLAY:
            break;
        case CODE_STATE_DONE_LISTEN:
        case CODE_STATE_DONE_LISTEN + 1:
        case CODE_STATE_DONE_LISTEN + 2:
        case CODE_STATE_DONE_LISTEN + 3: {
            const int seat = code - CODE_STATE_DONE_LISTEN;
            if (isNextOrCurrentPlayer()) w_doneListen[seat] = true;
            relay(getIntMessage(code, 1), sender);
            break;
        }
        default:
            eng::log("I dont know what to do with code: %d", code);
            break;
    }
}

void CustomVar::handleDisconnected(int seat) {
    if (w_isServer) {
        if (NearbyVar::state == NearbyVar::STATE_CREATED_ROOM) {
            // Seat 0 is this device; a seat that was never taken has nothing to free.
            const int limit = w_isRoomStarted ? kSeats : w_jmlBermain;
            if (seat < 1 || seat >= limit) {
                eng::log("ROOM: ignored departure of seat %d", seat);
                return;
            }
            if (NearbyVar::jniIsConnectedToWifi()) {
                NearbyVar::jniSendMessage(getIntMessage(CODE_STATE_DISCONNECT_WAIT, seat));
                handlePlayerDC(seat);
            } else {
                NearbyVar::state = NearbyVar::STATE_IDLE;
            }
        } else if (NearbyVar::state == NearbyVar::STATE_IDLE) {
            eng::log("sudah disband room tapi masih dihitung DC");
        }
        return;
    }
    if (NearbyVar::state == NearbyVar::STATE_JOINED_ROOM) {
        NearbyVar::state = NearbyVar::STATE_IDLE;
    } else if (NearbyVar::state == NearbyVar::STATE_IDLE) {
        eng::log("sudah out tapi masih dihitung DC");
    }
}

void CustomVar::handlePlayerDC(int seat) {
    if (!isSeat(seat)) return;
    if (w_isRoomStarted) {
        w_typePlayer[seat] = 0;
        return;
    }
    if (seat >= w_jmlBermain) {
        eng::log("ROOM: ignored removal of free seat %d", seat);
        return;
    }
    for (int i = seat; i < w_jmlBermain - 1; ++i) {
        w_playerName[i] = w_playerName[i + 1];
        w_playerID[i] = w_playerID[i + 1];
    }
    w_jmlBermain -= 1;
}

bool CustomVar::isNextOrCurrentPlayer() {
    int next = w_currentPlayer + 1;
    if (next == w_jmlBermain) next = 0;
    return w_idxPlayer == w_currentPlayer || w_idxPlayer == next;
}

int CustomVar::getIdx(const std::string& sender) {
    if (sender == kServerId) return 0;
    for (int i = 0; i < w_jmlBermain && i < kSeats; ++i) {
        if (w_playerID[i] == sender) return i;
    }
    return -1;
}

void CustomVar::resetWifiVariable() { room.reset(); }
