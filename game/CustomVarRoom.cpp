// The room message protocol: message builders, the parser and handler, and the session state.
// Messages are text: "code#value;" or "code#value#text;". Everything received is data: it is
// bounded, split and read as numbers and names, never used as a format.
#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "game/CustomVar.h"
#include "game/NearbyVar.h"
#include "engine/Log.h"
#include "engine/Utf8.h"
#include "game/rules/MatchText.h"
#include "game/rules/SaveKeys.h"

namespace {

constexpr int kSeats = 4;
// Hand-overs of one match, as codes 520 and 521 number them; far more than a match has.
constexpr int kMaxTurn = 1000000;
// A room's messages are a few dozen bytes; anything far longer is not from this game.
constexpr size_t kMaxText = 4096;
constexpr std::string_view kServerId = "SERVER";

// Also used for pawn numbers, which have the same range of 0 to 3.
bool isSeat(int v) { return v >= 0 && v < kSeats; }

// Whitespace as the C locale has it; ' ' is left out because a received space reads as '_'.
constexpr bool isCut(char c, char sep) {
    return c == sep || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The next non-empty piece of text from `at` on, between separators (sep, or whitespace other
// than ' '), and `at` moved past it; empty when none is left. The view points into text: a space
// inside it still reads as '_' to whoever copies it out.
inline std::string_view nextPiece(std::string_view text, size_t& at, char sep) {
    while (at < text.size() && isCut(text[at], sep)) ++at;
    const size_t begin = at;
    while (at < text.size() && !isCut(text[at], sep)) ++at;
    return text.substr(begin, at - begin);
}

// Calls fn(view) for each message of a received text, in order: the whole text when it holds no
// ';', else its pieces between ';' and whitespace.
template <class Fn>
void forEachMessage(std::string_view text, Fn&& fn) {
    if (text.find(NearbyVar::LM) == std::string_view::npos) return fn(text);
    size_t at = 0;
    for (std::string_view m = nextPiece(text, at, NearbyVar::LM); !m.empty(); m = nextPiece(text, at, NearbyVar::LM)) {
        fn(m);
    }
}

// One message cut into fields: 0 the code, 1 the value, 2 the text; any further one is not read.
struct Fields {
    std::string_view at[3];
    size_t count = 0;
};

inline Fields fieldsOf(std::string_view message) {
    Fields f;
    size_t at = 0;
    while (f.count < std::size(f.at)) {
        const std::string_view field = nextPiece(message, at, NearbyVar::DV);
        if (field.empty()) break;
        f.at[f.count++] = field;
    }
    return f;
}

// Leading decimal digits with an optional sign; anything else reads as 0. Saturates instead of
// overflowing, so a huge number is just out of range.
inline int readInt(std::string_view field) {
    size_t i = 0;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    long long v = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        if (v <= INT_MAX) v = v * 10 + (field[i] - '0');  // stops growing once out of range
    }
    if (negative) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// A text field as the handler reads it: each space as '_', cut to `cap` bytes (what a player's
// name can be on this device, for names). The view is into field, or into spaced when the field
// has a space to replace.
std::string_view textField(std::string_view field, size_t cap, std::string& spaced) {
    if (field.find(' ') != std::string_view::npos) {
        spaced.assign(field);
        std::replace(spaced.begin(), spaced.end(), ' ', '_');
        field = spaced;
    }
    return field.substr(0, eng::utf8PrefixWithin(field, cap));
}

// "code#value": two ints of at most 11 characters each and the separator.
constexpr size_t kMaxHead = 2 * 11 + 1;

// Writes "code#value" at out (room for kMaxHead); returns the end.
char* putHead(char* out, int code, int value) {
    out = std::to_chars(out, out + 11, code).ptr;
    *out++ = NearbyVar::DV;
    return std::to_chars(out, out + 11, value).ptr;
}

// "code#value#text;" with the text up to its first NUL, as a C string would be.
std::string intStringMessage(int code, int value, std::string_view text) {
    text = text.substr(0, text.find('\0'));
    char head[kMaxHead + 1];
    char* end = putHead(head, code, value);
    *end++ = NearbyVar::DV;
    std::string out;
    out.reserve(static_cast<size_t>(end - head) + text.size() + 1);
    out.append(head, end).append(text).push_back(NearbyVar::LM);
    return out;
}

// Returns void so that a caller can log and leave in one statement, "return drop(...)".
void drop(int code, const char* why) { eng::log("ROOM: dropped message %d: %s", code, why); }

void reply(const std::string& message, const std::string& sender) {
    NearbyVar::jniSendMessageWithTarget(message, sender);
}

// One received message, its fields read. `index` is the code's offset in its row (the seat of
// the seat-numbered codes).
struct Incoming {
    int code;
    int index;
    int value;
    std::string_view text;
    const std::string& sender;
};

using CV = CustomVar;

// Who may send a code, as the receiving device checks it.
enum class From {
    Anyone,
    Master,     // only the room master sends it: a master ignores it from a client
    ToMaster,   // a request that only the room master answers: a client ignores it
    TurnOwner,  // the device whose turn it is: the master checks before it applies and relays, so
                // the clients never see a forged one
    SeatOwner,  // the device of the seat the code names (51k from seat k), checked as above
    Seated,     // any device that holds a seat, checked as above
};

// What the room master passes on to every other client once it has applied the message.
enum class Relay { None, One, Value, ValueAndText };

// The values field 1 may take; a message with another is dropped, naming why.
struct Range {
    int low = 0, high = 0;
    const char* why = nullptr;  // null: any value
};
constexpr Range kAnyValue{};

struct Rule {
    int code;
    int count;   // consecutive codes the row covers: 1, or kSeats for code + seat
    int fields;  // fields read, the code included
    From from;
    Range range;
    Relay relay;
    void (*apply)(const Incoming&);
    /// What the session must allow first: null, or why the message is dropped. Null for most rows.
    const char* (*refuse)(const Incoming&) = nullptr;
    /// The text field is cut to this many bytes: a player's name, unless the row says otherwise.
    size_t textCap = rules::kMaxSavedNameBytes;
};

const char* roomRefusesPlayer(const Incoming& m) {
    if (CV::w_jmlBermain < 0 || CV::w_jmlBermain >= kSeats) return "room full";
    if (CV::w_isServer && CV::getIdx(m.sender) >= 0) return "sender already seated";
    return nullptr;
}

// A board hash as code 520 carries it: exactly 16 hex digits.
bool readHash(std::string_view text, uint64_t& out) {
    if (text.size() != 16) return false;
    uint64_t v = 0;
    for (char c : text) {
        const int d = c >= '0' && c <= '9' ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
        if (d < 0) return false;
        v = v << 4 | static_cast<uint64_t>(d);
    }
    out = v;
    return true;
}

const char* refuseHash(const Incoming& m) {
    uint64_t h;
    if (!readHash(m.text, h)) return "hash is not 16 hex digits";
    if (CV::w_isServer && CV::getIdx(m.sender) < 0) return "sender holds no seat";
    return nullptr;
}

void keepHash(const Incoming& m) {
    RoomSession& r = CV::room;
    RoomSession::HashReport& slot = r.hashReports[r.nextHashReport];
    r.nextHashReport = (r.nextHashReport + 1) % 4;
    slot.turn = m.value;
    readHash(m.text, slot.hash);
    slot.seat = CV::w_isServer ? CV::getIdx(m.sender) : -1;
}

const char* refuseBoard(const Incoming& m) {
    return rules::parseBoardText(std::string(m.text)) ? nullptr : "not a board play can reach";
}

void keepBoard(const Incoming& m) {
    CV::room.boardTurn = m.value;
    CV::room.board = *rules::parseBoardText(std::string(m.text));
}

void addPlayer(const Incoming& m) {
    CV::w_playerName[CV::w_jmlBermain] = m.text;
    CV::w_playerID[CV::w_jmlBermain] = m.sender;
    CV::w_jmlBermain += 1;
}

// The room protocol, one row per code (or run of seat-numbered codes).
constexpr Rule kRules[] = {
    {CV::CODE_NEW_PLAYER, 1, 3, From::Anyone, kAnyValue, Relay::ValueAndText, addPlayer, roomRefusesPlayer},
    {CV::CODE_START_GAME, 1, 1, From::Master, kAnyValue, Relay::None,
     [](const Incoming&) { CV::w_isRoomStarted = true; }},
    {CV::CODE_PREPARE_GAME, 1, 1, From::Master, kAnyValue, Relay::None,
     [](const Incoming&) { CV::w_isRoomStarted = true; }},
    {CV::CODE_REQ_JML_PLAYER, 1, 1, From::ToMaster, kAnyValue, Relay::None,
     [](const Incoming& m) { reply(CV::getIntMessage(CV::CODE_REPLY_JML_PLAYER, CV::w_jmlBermain), m.sender); }},
    {CV::CODE_REQ_DATA_PLAYER, kSeats, 1, From::ToMaster, kAnyValue, Relay::None,
     [](const Incoming& m) {
         reply(CV::getIntStringMessage(CV::CODE_REPLY_DATA_PLAYER + m.index, 1, CV::w_playerName[m.index]), m.sender);
     }},
    {CV::CODE_REQ_STATUS_ROOM, 1, 1, From::ToMaster, kAnyValue, Relay::None,
     [](const Incoming& m) {
         reply(CV::getIntMessage(CV::CODE_REPLY_STATUS_ROOM, CV::w_isRoomStarted ? 1 : 0), m.sender);
     }},
    {CV::CODE_REQ_IDX, 1, 1, From::ToMaster, kAnyValue, Relay::None,
     [](const Incoming& m) { reply(CV::getIntMessage(CV::CODE_REPLY_IDX, CV::getIdx(m.sender)), m.sender); }},
    {CV::CODE_REPLY_JML_PLAYER, 1, 2, From::Master, {0, kSeats, "player count out of range"}, Relay::None,
     [](const Incoming& m) { CV::w_jmlBermain = m.value; }},
    {CV::CODE_REPLY_DATA_PLAYER, kSeats, 3, From::Master, kAnyValue, Relay::None,
     [](const Incoming& m) {
         CV::w_playerName[m.index] = m.text;
         CV::w_typePlayer[m.index] = 1;
     }},
    {CV::CODE_REPLY_STATUS_ROOM, 1, 2, From::Master, kAnyValue, Relay::None,
     [](const Incoming& m) { CV::w_isRoomStarted = m.value > 0; }},
    {CV::CODE_REPLY_IDX, 1, 2, From::Master, {-1, kSeats - 1, "seat out of range"}, Relay::None,
     [](const Incoming& m) { CV::w_idxPlayer = m.value; }},
    {CV::CODE_STATE_SPIN, 1, 1, From::TurnOwner, kAnyValue, Relay::One,
     [](const Incoming&) {
         if (CV::w_stateSpin == 0) CV::w_stateSpin = 1;
     }},
    {CV::CODE_STEP, 1, 2, From::TurnOwner, {1, 6, "die value out of range"}, Relay::Value,
     [](const Incoming& m) {
         CV::w_step = m.value;
         CV::w_stateSpin = 2;
         CV::room.rolls += 1;
     }},
    {CV::CODE_STATE_PAUSE, 1, 2, From::Seated, kAnyValue, Relay::Value, [](const Incoming&) { CV::w_paused = true; }},
    {CV::CODE_STATE_RESUME, 1, 2, From::Seated, kAnyValue, Relay::Value, [](const Incoming&) { CV::w_paused = false; }},
    {CV::CODE_PAWN, 1, 2, From::TurnOwner, {0, kSeats - 1, "pawn out of range"}, Relay::Value,
     [](const Incoming& m) { CV::w_pawn = m.value; }},
    {CV::CODE_STATE_DISCONNECT_WAIT, 1, 2, From::Master, {0, kSeats - 1, "seat out of range"}, Relay::None,
     [](const Incoming& m) { CV::handlePlayerDC(m.value); }},
    {CV::CODE_STATE_DISCONNECT_PLAY, 1, 1, From::Master, kAnyValue, Relay::None, [](const Incoming&) {}},
    {CV::CODE_STATE_DONE_LISTEN, kSeats, 1, From::SeatOwner, kAnyValue, Relay::One,
     [](const Incoming& m) {
         if (CV::isNextOrCurrentPlayer()) CV::w_doneListen[m.index] = true;
         CV::room.doneAt[m.index] = CV::room.rolls;  // which hand-over the report is for
     }},
    {CV::CODE_BOARD_HASH, 1, 3, From::Anyone, {1, kMaxTurn, "turn out of range"}, Relay::ValueAndText, keepHash,
     refuseHash},
    {CV::CODE_BOARD, 1, 3, From::Master, {1, kMaxTurn, "turn out of range"}, Relay::None, keepBoard, refuseBoard,
     rules::kMaxBoardTextBytes + 1},  // longer than a name; one past the bound is refused whole, not cut
};

// Row of each code from 0 to the highest, plus one (0: no row), so a lookup is one load.
constexpr int kCodeEnd = [] {
    int end = 0;
    for (const Rule& r : kRules) end = std::max(end, r.code + r.count);
    return end;
}();
constexpr auto kRowOfCode = [] {
    std::array<uint8_t, kCodeEnd> rows{};
    for (size_t i = 0; i < std::size(kRules); ++i) {
        for (int c = kRules[i].code; c < kRules[i].code + kRules[i].count; ++c) rows[c] = static_cast<uint8_t>(i + 1);
    }
    return rows;
}();
static_assert(std::size(kRules) < 255);

const Rule* findRule(int code) {
    if (code < 0 || code >= kCodeEnd || kRowOfCode[code] == 0) return nullptr;
    return &kRules[kRowOfCode[code] - 1];
}

// Why this device refuses the message from this sender, or null. `index` is the code's offset in
// its row.
const char* refusal(const Rule& rule, int index, const std::string& sender) {
    switch (rule.from) {
        case From::Master: return CV::w_isServer ? "a client may not send it" : nullptr;
        case From::ToMaster: return CV::w_isServer ? nullptr : "only the room master answers it";
        case From::TurnOwner:
            return CV::w_isServer && CV::getIdx(sender) != CV::w_currentPlayer ? "not the sender's turn" : nullptr;
        case From::SeatOwner: return CV::w_isServer && CV::getIdx(sender) != index ? "not the sender's seat" : nullptr;
        case From::Seated: return CV::w_isServer && CV::getIdx(sender) < 0 ? "sender holds no seat" : nullptr;
        case From::Anyone: return nullptr;
    }
    return nullptr;
}

// The room master passes the message on to every client but its origin.
void relay(const Rule& rule, const Incoming& m) {
    if (!CV::w_isServer) return;
    switch (rule.relay) {
        case Relay::None: return;
        case Relay::One: NearbyVar::jniRelayMessage(CV::getIntMessage(m.code, 1), m.sender); return;
        case Relay::Value: NearbyVar::jniRelayMessage(CV::getIntMessage(m.code, m.value), m.sender); return;
        case Relay::ValueAndText:
            NearbyVar::jniRelayMessage(intStringMessage(m.code, m.value, m.text), m.sender);
            return;
    }
}

void translate(std::string_view message, const std::string& sender) {
    const Fields f = fieldsOf(message);
    const size_t count = f.count;
    if (count == 0) {
        eng::log("ROOM: dropped an empty message");
        return;
    }
    const int code = readInt(f.at[0]);
    eng::log("msg_code: %d", code);
    const Rule* rule = findRule(code);
    if (!rule) {
        eng::log("I dont know what to do with code: %d", code);
        return;
    }
    if (count < static_cast<size_t>(rule->fields)) return drop(code, "missing field");
    if (const char* why = refusal(*rule, code - rule->code, sender)) return drop(code, why);
    const int value = count > 1 ? readInt(f.at[1]) : 0;
    std::string spaced;
    const std::string_view text = count > 2 ? textField(f.at[2], rule->textCap, spaced) : std::string_view();
    const Range& range = rule->range;
    if (range.why && (value < range.low || value > range.high)) return drop(code, range.why);
    const Incoming m{code, code - rule->code, value, text, sender};
    if (rule->refuse) {
        if (const char* why = rule->refuse(m)) return drop(code, why);
    }
    rule->apply(m);
    relay(*rule, m);
}

}  // namespace

std::string CustomVar::getIntMessage(int code, int value) {
    char buf[kMaxHead + 1];
    char* end = putHead(buf, code, value);
    *end++ = NearbyVar::LM;
    return std::string(buf, end);
}

std::string CustomVar::getIntStringMessage(int code, int value, const std::string& text) {
    return intStringMessage(code, value, text);
}

std::string CustomVar::getReqMessage(int code) { return getIntMessage(code, 1); }

void CustomVar::checkDoubleMessages(const std::string& text, const std::string& sender) {
    if (text.size() > kMaxText) {
        eng::log("ROOM: dropped a text of %zu bytes", text.size());
        return;
    }
    forEachMessage(text, [&](std::string_view message) { translate(message, sender); });
}

bool CustomVar::announcesPlayer(const std::string& text) {
    if (text.size() > kMaxText) return false;
    const Rule* rule = findRule(CODE_NEW_PLAYER);
    bool announces = false;
    forEachMessage(text, [&](std::string_view message) {
        const Fields f = fieldsOf(message);
        announces = announces || (f.count > 0 && readInt(f.at[0]) == CODE_NEW_PLAYER &&
                                  f.count >= static_cast<size_t>(rule->fields));
    });
    return announces;
}

void CustomVar::translateMessage(const std::string& message, const std::string& sender) {
    translate(message, sender);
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
                // During a match the 508 waits for the match to place it among the rolls
                // (announceDeparture); in the waiting room it goes out at once.
                if (!w_isRoomStarted) NearbyVar::jniSendMessage(getIntMessage(CODE_STATE_DISCONNECT_WAIT, seat));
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
        // A client takes the departure where the master's 508 falls among the rolls.
        if (!w_isServer && room.leftAt[seat] < 0) {
            room.leftAt[seat] = room.rolls;
            room.leftOrder[seat] = ++room.departures;
        }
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
    if (w_idxPlayer == w_currentPlayer) return true;
    const int seats = std::clamp(w_jmlBermain, 1, kSeats);
    // The seat the turn passes to: in a match, a seat whose device has left gets no turn.
    int next = w_currentPlayer;
    for (int i = 0; i < seats; ++i) {
        next = next + 1 >= seats ? 0 : next + 1;
        if (!w_isRoomStarted || w_typePlayer[next] != 0) break;
    }
    return w_idxPlayer == next;
}

void CustomVar::announceDeparture(int seat) {
    if (!w_isServer || !isSeat(seat) || room.leftAt[seat] >= 0) return;
    room.leftAt[seat] = room.rolls;
    room.leftOrder[seat] = ++room.departures;
    NearbyVar::jniSendMessage(getIntMessage(CODE_STATE_DISCONNECT_WAIT, seat));
}

std::string CustomVar::hashText(uint64_t hash) {
    std::string out(16, '0');
    for (auto digit = out.rbegin(); digit != out.rend(); ++digit, hash >>= 4) *digit = "0123456789abcdef"[hash & 15];
    return out;
}

int CustomVar::getIdx(const std::string& sender) {
    // The master's id is seat 0 even when w_playerID[0] is empty.
    if (sender == kServerId) return 0;
    // Stops at the count so that leftovers beyond it, from players who were removed, are not
    // matched.
    for (int i = 0; i < w_jmlBermain && i < kSeats; ++i) {
        if (w_playerID[i] == sender) return i;
    }
    return -1;
}

void CustomVar::resetWifiVariable() { room.reset(); }
