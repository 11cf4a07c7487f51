// Message builders, the parser and the handler of the room protocol, one device at a time.
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>

#include "tests/net/NetTestSupport.h"
#include "tests/net/SessionState.h"

using CV = CustomVar;

namespace {

using Calls = std::vector<fake::Call>;
// Expected records of the fake service, for comparing with takeSends. The second argument of
// `relay` is the endpoint the text came from, not a destination.
fake::Call send(const std::string& m) { return {"sendMessage", m, ""}; }
fake::Call sendTo(const std::string& m, const std::string& to) { return {"sendMessageWithTarget", m, to}; }
fake::Call relay(const std::string& m, const std::string& from) { return {"relayMessage", m, from}; }

}  // namespace

class ProtocolTest : public SessionTest {};

// A message is its fields joined by '#' and closed by ';'. Names go in as they are, spaces and
// percent signs included, but end at a NUL: the row with the explicit length 6 passes "Ann", a NUL
// and "Bo", and only "Ann" is written. A request carries the value 1. hashText pads to 16
// lower-case hex digits, the only form the receiver of 520 accepts.
TEST_F(ProtocolTest, BuildersWriteTheWireFormat) {
    // Far longer than a receiver keeps, to show that the builder neither cuts nor overruns;
    // shortening a name is the receiver's part.
    const std::string longName(5000, 'x');
    struct Case {
        const char* name;
        std::string built;
        std::string expected;
    } cases[] = {
        {"int message", CV::getIntMessage(501, 4), "501#4;"},
        {"negative values", CV::getIntMessage(209, -1), "209#-1;"},
        {"extreme values", CV::getIntMessage(INT_MIN, INT_MAX), "-2147483648#2147483647;"},
        {"int and string", CV::getIntStringMessage(10, 1, "Ruby"), "10#1#Ruby;"},
        {"name with a space", CV::getIntStringMessage(10, 1, "Red Fox"), "10#1#Red Fox;"},
        {"name that looks like a format", CV::getIntStringMessage(201, 1, "%s%n%x"), "201#1#%s%n%x;"},
        {"empty name", CV::getIntStringMessage(202, 1, ""), "202#1#;"},
        {"long name is not cut", CV::getIntStringMessage(10, 1, longName), "10#1#" + longName + ";"},
        {"name ends at a NUL", CV::getIntStringMessage(10, -7, std::string("Ann\0Bo", 6)), "10#-7#Ann;"},
        {"extreme values with a name", CV::getIntStringMessage(INT_MIN, INT_MIN, "x"), "-2147483648#-2147483648#x;"},
        {"request", CV::getReqMessage(100), "100#1;"},
        {"board hash", CV::getIntStringMessage(520, 7, CV::hashText(0x1234abcdULL)), "520#7#000000001234abcd;"},
        {"largest board hash", CV::hashText(UINT64_MAX), "ffffffffffffffff"},
        {"request for a seat", CV::getReqMessage(CV::CODE_REQ_DATA_PLAYER + 3), "104#1;"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.built, c.expected) << c.name;
}

// What one received text does to a device: the state it leaves and the messages it sends.
struct Apply {
    const char* name;
    bool master;                  // the receiving device is the room master (clients A and B seated)
    std::function<void()> setup;  // extra state before the text arrives
    // One delivery as it comes from the service; it may hold several messages or lack the closing
    // ';'.
    std::string text;
    // On master rows A holds seat 1 and B seat 2, while C and Z have no seat. Client rows use "M"
    // for the room master.
    std::string sender;
    std::function<bool()> check;
    // The complete list in order; {} says the device must stay silent.
    Calls sends;
};

// Each row is one delivery to a freshly reset device. Requests (100 to 109) go back to the sender
// alone, while what a player does (10, 500 to 504, 51k, 520) is relayed by the master and only
// applied on a client. A relay is built anew from the parsed fields, so it shows a cut name or '_'
// in place of a space, not the original text.
TEST_F(ProtocolTest, EachCodeAppliesAndRepliesAsTheTableSays) {
    auto none = [] {};
    // Names from peers are cut between characters at the bound names have on this device.
    std::string longName, cutName;
    for (int i = 0; i < 40; ++i) longName += "\xC3\xA9";  // 80 bytes
    // The characters have two bytes, so this cut falls between two of them only while the bound is
    // even and below 80. In the 201 row the leading "x" shifts them by one: with a bound of 24,
    // for example, 23 bytes would be left and the last character would be split, so 22 are kept.
    // That is cutName less 2 bytes.
    cutName = longName.substr(0, rules::kMaxSavedNameBytes);
    // Seat-numbered codes are a base plus the seat: 101 to 104 ask for the names of seats 0 to 3,
    // and 201 to 204 answer in the same order. 104 therefore returns "Player_4", the default name,
    // because becomeMaster fills only seats 0 to 2 here.
    const Apply cases[] = {
        {"10 with a name past the bound seats it cut and relays it so", true, none, "10#1#" + longName + ";", "C",
         [cutName] { return CV::w_playerName[3] == cutName; }, {relay("10#1#" + cutName + ";", "C")}},
        {"201 with a name past the bound fills seat 0 with it cut", false, none, "201#1#x" + longName + ";", "M",
         [cutName] { return CV::w_playerName[0] == "x" + cutName.substr(0, cutName.size() - 2); }, {}},
        {"10 seats a new player and the master relays it", true, none, "10#1#Cara;", "C",
         [] { return CV::w_jmlBermain == 4 && CV::w_playerName[3] == "Cara" && CV::w_playerID[3] == "C"; },
         {relay("10#1#Cara;", "C")}},
        {"10 with a space arrives with '_' and is relayed so", true, none, "10#1#Red Fox;", "C",
         [] { return CV::w_playerName[3] == "Red_Fox"; }, {relay("10#1#Red_Fox;", "C")}},
        {"10 on a client seats the player without relaying", false, [] { CV::w_jmlBermain = 2; }, "10#1#Cara;",
         "M", [] { return CV::w_jmlBermain == 3 && CV::w_playerName[2] == "Cara"; }, {}},
        {"30 starts the room", false, none, "30#1;", "M", [] { return CV::w_isRoomStarted; }, {}},
        {"50 starts the room", false, none, "50#7;", "M", [] { return CV::w_isRoomStarted; }, {}},
        {"100 is answered with the count", true, none, "100#1;", "A", [] { return true; },
         {sendTo("200#3;", "A")}},
        {"101 is answered with seat 0's name", true, none, "101#1;", "A", [] { return true; },
         {sendTo("201#1#Master;", "A")}},
        {"104 is answered with seat 3's name", true, none, "104#1;", "A", [] { return true; },
         {sendTo("204#1#Player_4;", "A")}},
        {"108 is answered with the room's status", true, [] { CV::w_isRoomStarted = true; }, "108#1;", "A",
         [] { return true; }, {sendTo("208#1;", "A")}},
        {"109 is answered with the sender's seat", true, none, "109#1;", "B", [] { return true; },
         {sendTo("209#2;", "B")}},
        {"109 from an endpoint without a seat", true, none, "109#1;", "Z", [] { return true; },
         {sendTo("209#-1;", "Z")}},
        {"200 sets the count", false, none, "200#3;", "M", [] { return CV::w_jmlBermain == 3; }, {}},
        {"201 fills seat 0", false, none, "201#1#Boss;", "M",
         [] { return CV::w_playerName[0] == "Boss" && CV::w_typePlayer[0] == 1; }, {}},
        {"204 fills seat 3", false, none, "204#1#Dee;", "M",
         [] { return CV::w_playerName[3] == "Dee" && CV::w_typePlayer[3] == 1 && CV::w_typePlayer[0] == 0; }, {}},
        {"208 reads the room's status", false, [] { CV::w_isRoomStarted = true; }, "208#0;", "M",
         [] { return !CV::w_isRoomStarted; }, {}},
        {"209 without ';' is one message", false, none, "209#2", "M", [] { return CV::w_idxPlayer == 2; }, {}},
        {"209 with a sign", false, none, "209#+3;", "M", [] { return CV::w_idxPlayer == 3; }, {}},
        {"209 with trailing letters reads the digits", false, none, "209#1x;", "M",
         [] { return CV::w_idxPlayer == 1; }, {}},
        {"209 with no digits reads 0", false, none, "209#x;", "M", [] { return CV::w_idxPlayer == 0; }, {}},
        {"500 starts the spin and the master relays it", true, [] { CV::w_currentPlayer = 1; }, "500#1;", "A",
         [] { return CV::w_stateSpin == 1; }, {relay("500#1;", "A")}},
        {"500 leaves a finished spin alone", false, [] { CV::w_stateSpin = 2; }, "500#1;", "M",
         [] { return CV::w_stateSpin == 2; }, {}},
        {"501 then a late 500 in one delivery", false, none, "501#4;500#1;", "M",
         [] { return CV::w_step == 4 && CV::w_stateSpin == 2; }, {}},
        {"501 from the current seat is relayed", true, [] { CV::w_currentPlayer = 2; }, "501#6;", "B",
         [] { return CV::w_step == 6 && CV::w_stateSpin == 2; }, {relay("501#6;", "B")}},
        {"502 pauses and is relayed with its value", true, none, "502#1;", "B", [] { return CV::w_paused; },
         {relay("502#1;", "B")}},
        {"503 resumes and is relayed with its value", true, [] { CV::w_paused = true; }, "503#0;", "A",
         [] { return !CV::w_paused; }, {relay("503#0;", "A")}},
        {"504 picks the pawn", true, [] { CV::w_currentPlayer = 1; }, "504#3;", "A",
         [] { return CV::w_pawn == 3; }, {relay("504#3;", "A")}},
        {"508 removes a seat in the waiting room", false,
         [] {
             // Before the start, removing seat 1 moves the later seats down: Bo goes from seat 2
             // to seat 1 and the count from 3 to 2.
             CV::w_jmlBermain = 3;
             CV::w_playerName[1] = "Al";
             CV::w_playerName[2] = "Bo";
         },
         "508#1;", "M", [] { return CV::w_jmlBermain == 2 && CV::w_playerName[1] == "Bo"; }, {}},
        {"508 after the start only frees the seat", false,
         [] {
             // Once the match runs, seats keep their numbers. Only w_typePlayer[2] goes to 0; the
             // count stays 3, so the numbers the other devices use remain valid.
             CV::w_jmlBermain = 3;
             CV::w_isRoomStarted = true;
             CV::w_typePlayer[0] = CV::w_typePlayer[1] = CV::w_typePlayer[2] = 1;
         },
         "508#2;", "M", [] { return CV::w_typePlayer[2] == 0 && CV::w_typePlayer[1] == 1 && CV::w_jmlBermain == 3; },
         {}},
        {"51k sets the flag on the current or next device", false,
         [] {
             // 51k names seat k, so 512 sets w_doneListen[2]. The flag is set because this device,
             // in seat 1 of 3, counts as the current or next one; the master row below has the
             // same message and leaves the flag unset.
             CV::w_jmlBermain = 3;
             CV::w_idxPlayer = 1;
         },
         "512#1;", "M", [] { return CV::w_doneListen[2]; }, {}},
        {"51k elsewhere changes nothing, the master still relays", true, [] { CV::w_currentPlayer = 1; }, "512#1;",
         "B", [] { return !CV::w_doneListen[2]; }, {relay("512#1;", "B")}},
        {"next seat wraps to 0", true,
         [] {
             // Replaces the two seated clients by three. The turn is at seat 3 of 4, so the next
             // seat wraps to 0, the master's own, and 511 sets its flag for seat 1, where A sits.
             becomeMaster({"A", "B", "C"});
             CV::w_currentPlayer = 3;
         },
         "511#1;", "A", [] { return CV::w_doneListen[1]; }, {relay("511#1;", "A")}},
        {"501 counts the roll", false, [] { CV::room.rolls = 4; }, "501#2;", "M", [] { return CV::room.rolls == 5; }, {}},
        {"508 after the start falls after the rolls known so far", false,
         [] {
             // leftAt records how many rolls had been made when the seat left: 7 for seat 1. A
             // seat that is still there has -1, as seat 2 shows.
             CV::w_jmlBermain = 3;
             CV::w_isRoomStarted = true;
             CV::room.rolls = 7;
         },
         "508#1;", "M", [] { return CV::room.leftAt[1] == 7 && CV::room.leftAt[2] == -1; }, {}},
        {"520 keeps the hash and the master relays it", true, none, "520#12#00000000000000ab;", "B",
         [] {
             // Turn and hash come from the text, with the hash read as hex, but the seat is that
             // of the sender: B gives 2. A client therefore can't report for another seat.
             const RoomSession::HashReport& r = CV::room.hashReports[0];
             return r.turn == 12 && r.hash == 0xab && r.seat == 2;
         },
         {relay("520#12#00000000000000ab;", "B")}},
        {"521 keeps the room master's board for its turn", false, none,
         "521#30#1100/1/6/-1,-1,5,105,107,-1,-1,-1,0,0,0,0,0,0,0,0;", "M",
         [] {
             // The fields are one flag per seat, the current seat, the step and sixteen pawns,
             // four per seat in seat order. The third value is seat 0's pawn 2 at position 5, the
             // fourth, 105, is its pawn 3 on the home column, and the fifth, 107, is seat 1's pawn
             // 0, finished. The sixth, -1, is on neither.
             const rules::Match& b = CV::room.board;
             return CV::room.boardTurn == 30 && b.currentPlayer == 1 && b.step == 6 && b.players[0][2].pos == 5 &&
                    b.players[0][3].onFinish && b.players[1][0].finished && !b.players[1][1].onFinish;
         },
         {}},
        {"521 with every pawn on its home column, longer than a name may be", false, none,
         "521#40#2222/2/3/101,102,103,104,101,102,103,104,101,102,103,104,101,102,103,104;", "M",
         [] {
             // Reads the very last pawn on purpose: if the bound for names also cut this field,
             // the end of the list would be lost first. A value of 104 means the home column at
             // position 4.
             const rules::Match& b = CV::room.board;
             return CV::room.boardTurn == 40 && b.currentPlayer == 2 && b.players[3][3].onFinish &&
                    b.players[3][3].pos == 4;
         },
         {}},
        {"merged delivery with empty pieces and tabs", false, none, ";;200#2;\t209#1;\n;", "M",
         [] { return CV::w_jmlBermain == 2 && CV::w_idxPlayer == 1; }, {}},
        {"without ';' whitespace other than a space cuts fields", false, none, "209\v\f3\r", "M",
         [] { return CV::w_idxPlayer == 3; }, {}},
        {"a space does not cut: 209# 3 reads as 0", false, none, "209# 3;", "M",
         [] { return CV::w_idxPlayer == 0; }, {}},
        {"fields past the text are not read", false, none, "201#1#Ann#Bo;", "M",
         [] { return CV::w_playerName[0] == "Ann"; }, {}},
        {"a tab ends a name, a space in it reads as '_'", true, none, "10#1#Red Fox\tLeft;", "C",
         [] { return CV::w_playerName[3] == "Red_Fox"; }, {relay("10#1#Red_Fox;", "C")}},
        {"a NUL stays in the name but ends it in the relay", true, none, std::string("10#1#Ann\0Bo;", 12), "C",
         [] { return CV::w_playerName[3] == std::string("Ann\0Bo", 6); }, {relay("10#1#Ann;", "C")}},
    };
    for (const Apply& c : cases) {
        SetUp();
        // Comes before the row's setup, so that setup can change the seats or the turn.
        if (c.master) becomeMaster({"A", "B"});
        c.setup();
        // Splits the delivery at ';', skips empty pieces, and cuts each piece into fields at '#'
        // and at whitespace other than a space. "209\v\f3\r" thus becomes 209 and 3, while in
        // "209# 3;" the space stays part of the field and the value reads 0.
        CV::checkDoubleMessages(c.text, c.sender);
        EXPECT_TRUE(c.check()) << c.name;
        // Also removes the queries from the record, so a handler may ask the service something
        // without failing the row.
        const Calls sent = takeSends();
        EXPECT_EQ(sent, c.sends) << c.name << ": sent " << describe(sent);
    }
}

// The codes beside the seat-numbered runs matter most: 105, 205 and 514 each lie one past the last
// seat, and taking them for seat 4 would index past the four seats. Text without digits reads as
// code 0, and numbers too large for an int stop at its limits instead of wrapping into a valid
// code. 509 is known but, like the others, changes and sends nothing.
TEST_F(ProtocolTest, MessageLogsItsCodeAndUnknownCodesChangeNothing) {
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"509#1;", "msg_code: 509"},
        {"777#1;", "I dont know what to do with code: 777"},
        {"105#1;", "I dont know what to do with code: 105"},  // the codes next to a seat-numbered run
        {"205#1#x;", "I dont know what to do with code: 205"},
        {"514#1;", "I dont know what to do with code: 514"},
        {"abc#1;", "I dont know what to do with code: 0"},
        {"99999999999999#1;", "I dont know what to do with code: 2147483647"},
        {"-99999999999999#1;", "I dont know what to do with code: -2147483648"},
    };
    for (const auto& c : cases) {
        SetUp();
        // The sender has a seat, so a row can't pass merely because the sender was refused.
        becomeMaster({"A"});
        const std::string before = SessionState::capture().roomView();
        CV::checkDoubleMessages(c.text, "A");
        EXPECT_EQ(SessionState::capture().roomView(), before) << c.text;
        EXPECT_TRUE(logged(c.line)) << c.text;
        EXPECT_TRUE(takeSends().empty()) << c.text;
    }
}

// Malformed, out-of-range or unauthorised messages are dropped whole: no state change, no
// reply, no relay, one log line.
TEST_F(ProtocolTest, HostileMessagesAreDroppedWithALogLine) {
    auto none = [] {};
    // Many rows stand next to an accepted message and change one thing. 501#5 from B fails only
    // because the turn is at seat 1 and B holds seat 2; 512 from A fails because A holds seat 1.
    // "SERVER" is the id stored for seat 0, so a client with that name must not pass for the
    // master. In the oversized text the valid 200#3 in front is not applied either, because the
    // size is checked for the delivery as a whole.
    const struct {
        const char* name;
        bool master;
        std::function<void()> setup;
        std::string text;
        std::string sender;
    } cases[] = {
        {"501 without its value", false, none, "501;", "M"},
        {"10 without a name", true, none, "10#1;", "C"},
        {"201 without a name", false, none, "201#1;", "M"},
        {"200 without a count", false, none, "200;", "M"},
        {"508 without a seat", false, none, "508;", "M"},
        {"an empty text", false, none, "", "M"},
        {"only separators", false, none, "#;#;", "M"},
        {"a text over the size limit", false, none, "200#3;" + std::string(5000, '1'), "M"},
        {"pawn above 3", false, none, "504#4;", "M"},
        {"negative pawn", false, none, "504#-1;", "M"},
        {"seat above 3 in 508", false, [] { CV::w_jmlBermain = 4; }, "508#4;", "M"},
        {"negative seat in 508", false, [] { CV::w_jmlBermain = 4; }, "508#-1;", "M"},
        {"seat above 3 in 209", false, none, "209#4;", "M"},
        {"seat below -1 in 209", false, none, "209#-2;", "M"},
        {"count above 4", false, none, "200#5;", "M"},
        {"die value 7", false, none, "501#7;", "M"},
        {"die value 0", false, none, "501#0;", "M"},
        {"a fifth player", true, [] { becomeMaster({"A", "B", "C"}); }, "10#1#Eve;", "E"},
        {"a fifth player on a client", false, [] { CV::w_jmlBermain = 4; }, "10#1#Eve;", "M"},
        {"a seated client joining again", true, none, "10#1#Again;", "A"},
        {"a client claiming the master's seat", true, none, "10#1#Mallory;", "SERVER"},
        {"start sent by a client", true, none, "30#1;", "A"},
        {"count reply sent by a client", true, none, "200#1;", "A"},
        {"seat reply sent by a client", true, none, "201#1#Mallory;", "A"},
        {"index reply sent by a client", true, none, "209#3;", "A"},
        {"departure sent by a client", true, none, "508#1;", "A"},
        {"request sent to a client", false, none, "100#1;", "M"},
        {"500 from a device whose turn it is not", true, [] { CV::w_currentPlayer = 1; }, "500#1;", "B"},
        {"501 from a device whose turn it is not", true, [] { CV::w_currentPlayer = 1; }, "501#5;", "B"},
        {"504 from an endpoint without a seat", true, [] { CV::w_currentPlayer = 1; }, "504#0;", "Z"},
        {"51k for another device's seat", true, [] { CV::w_currentPlayer = 1; }, "512#1;", "A"},
        {"51k for the master's seat", true, none, "510#1;", "A"},
        {"51k from an endpoint without a seat", true, none, "511#1;", "Z"},
        {"pause from an endpoint without a seat", true, none, "502#1;", "Z"},
        {"resume from an endpoint without a seat", true, [] { CV::w_paused = true; }, "503#1;", "Z"},
        {"520 with a short hash", false, none, "520#3#abc;", "M"},
        {"520 with a hash that is not hex", false, none, "520#3#00000000000000zz;", "M"},
        {"520 with capitals", false, none, "520#3#00000000000000AB;", "M"},
        {"520 for turn 0", false, none, "520#0#00000000000000ab;", "M"},
        {"520 from an endpoint without a seat", true, none, "520#3#00000000000000ab;", "Z"},
        {"521 sent by a client", true, none, "521#3#1100/0/1/-1,-1,-1,-1,-1,-1,-1,-1,0,0,0,0,0,0,0,0;", "A"},
        {"521 with a pawn off the board", false, none, "521#3#1100/0/1/-1,-1,-1,99,-1,-1,-1,-1,0,0,0,0,0,0,0,0;", "M"},
        {"521 with a current seat not in play", false, none, "521#3#1100/2/1/-1,-1,-1,-1,-1,-1,-1,-1,0,0,0,0,0,0,0,0;", "M"},
        {"521 with fifteen pawns", false, none, "521#3#1100/0/1/-1,-1,-1,-1,-1,-1,-1,0,0,0,0,0,0,0,0;", "M"},
        {"521 with a board of letters", false, none, "521#3#board;", "M"},
    };
    for (const auto& c : cases) {
        SetUp();
        if (c.master) becomeMaster({"A", "B"});
        // Runs after becomeMaster, and for the fifth player seats a third client: the count is
        // then 4 and no seat is left for E.
        c.setup();
        const SessionState before = SessionState::capture();
        // Clears lines kept from earlier rows; otherwise the search for "ROOM: " at the end could
        // be satisfied by a previous refusal.
        takeLogs();
        CV::checkDoubleMessages(c.text, c.sender);
        const SessionState after = SessionState::capture();
        EXPECT_EQ(after.roomView(), before.roomView()) << c.name;
        EXPECT_EQ(after.idxPlayer, before.idxPlayer) << c.name;
        // 0 means that no board is held, and likewise no report in hashReports below. This is why
        // 520 for turn 0 has to be refused: it would look like an empty entry.
        EXPECT_EQ(after.boardTurn, 0) << c.name;
        EXPECT_EQ(after.hashReports[0].turn, 0) << c.name;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(after.playerID[i], before.playerID[i]) << c.name;
        const Calls sent = takeSends();
        EXPECT_TRUE(sent.empty()) << c.name << ": sent " << describe(sent);
        EXPECT_TRUE(logged("ROOM: ")) << c.name;
    }
}

// The desktop service gives a connection its seat by announcesPlayer, the room master by its
// handler: for every text from a sender without a seat the two must agree.
TEST_F(ProtocolTest, ATextAnnouncesAPlayerExactlyWhenTheMasterSeatsItsSender) {
    // No expected answer is listed, since the test compares the two functions with each other. The
    // texts vary what both must read alike: signs and leading zeros in the code, letters after it,
    // a join behind another message, a missing or blank name, a ';' in place of the first '#', and
    // a delivery past the size limit.
    const std::string texts[] = {
        "10#1#Ann;", "10#1#Ann", "100#1;10#1#Ann;", "10#1#Ann;10#1#Bob;", "+10#1#Ann;", "010#1#Ann;", "10x#1#Ann;",
        "10#1# ;", "10#1;", "10##Ann;", "10#1#\t;", "10;1#Ann;", "100#1;", "101#1;", "777#1;", "", ";;",
        "10#1#x;" + std::string(5000, 'y'),
    };
    for (const std::string& text : texts) {
        SetUp();
        // Seats 2 and 3 stay free, so Z is not turned away for lack of room. In
        // "10#1#Ann;10#1#Bob;" the first join seats Z and the second is refused because Z is
        // already seated; getIdx still finds it.
        becomeMaster({"A"});
        CV::checkDoubleMessages(text, "Z");
        EXPECT_EQ(CV::announcesPlayer(text), CV::getIdx("Z") >= 0) << text.substr(0, 40);
    }
}

// The name passes through the parser, the stored seat, the relay and the reply to a request, and
// must be the same at every stage. B joins as seat 2, so its name is asked for with 101 + 2 = 103
// and comes back as 203. The first takeSends empties the record, leaving only the reply for the
// second.
TEST_F(ProtocolTest, NamesAreDataNotFormats) {
    becomeMaster({"A"});
    CV::checkDoubleMessages("10#1#%s%s%n%p;", "B");
    EXPECT_EQ(CV::w_playerName[2], "%s%s%n%p");
    EXPECT_EQ(takeSends(), Calls{relay("10#1#%s%s%n%p;", "B")});
    CV::checkDoubleMessages("103#1;", "B");
    EXPECT_EQ(takeSends(), Calls{sendTo("203#1#%s%s%n%p;", "B")});
}

// handleDisconnected decides first by role and then by bridge state. A master in a created room
// with wifi removes the seat and announces it: seat 1 of 3 leaves a count of 2 and sends 508#1.
// Without wifi the master gives up the room itself, going to idle with the seats untouched. A
// client loses the room only while it is in the joined state; the seat number plays no part in its
// rows.
TEST_F(ProtocolTest, DepartureDependsOnRoleAndBridgeState) {
    const struct {
        const char* name;
        bool master;
        int state;
        bool wifi;
        bool started;
        int seat;
        int stateAfter;
        int playersAfter;
        Calls sends;
        const char* line;  // expected log line, or ""
    } cases[] = {
        {"master frees a waiting-room seat", true, NearbyVar::STATE_CREATED_ROOM, true, false, 1,
         NearbyVar::STATE_CREATED_ROOM, 2, {send("508#1;")}, ""},
        {"master without wifi loses the room", true, NearbyVar::STATE_CREATED_ROOM, false, false, 1,
         NearbyVar::STATE_IDLE, 3, {}, ""},
        {"master after disbanding only logs", true, NearbyVar::STATE_IDLE, true, false, 1, NearbyVar::STATE_IDLE, 3,
         {}, "sudah disband room tapi masih dihitung DC"},
        {"master ignores a free seat", true, NearbyVar::STATE_CREATED_ROOM, true, false, 3,
         NearbyVar::STATE_CREATED_ROOM, 3, {}, "ROOM: ignored departure of seat 3"},
        {"master ignores its own seat", true, NearbyVar::STATE_CREATED_ROOM, true, false, 0,
         NearbyVar::STATE_CREATED_ROOM, 3, {}, "ROOM: ignored departure"},
        {"master ignores a client without a seat", true, NearbyVar::STATE_CREATED_ROOM, true, false, -1,
         NearbyVar::STATE_CREATED_ROOM, 3, {}, "ROOM: ignored departure"},
        // The match announces it (announceDeparture) once it can place it among the rolls.
        {"master during the match keeps the count", true, NearbyVar::STATE_CREATED_ROOM, true, true, 2,
         NearbyVar::STATE_CREATED_ROOM, 3, {}, ""},
        {"client loses the room", false, NearbyVar::STATE_JOINED_ROOM, true, false, 0, NearbyVar::STATE_IDLE, 3, {},
         ""},
        {"client already out only logs", false, NearbyVar::STATE_IDLE, true, false, 0, NearbyVar::STATE_IDLE, 3, {},
         "sudah out tapi masih dihitung DC"},
        {"client searching ignores it", false, NearbyVar::STATE_STARTED_FIND_ROOM, true, false, 0,
         NearbyVar::STATE_STARTED_FIND_ROOM, 3, {}, ""},
    };
    for (const auto& c : cases) {
        SetUp();
        // Seats three players for client rows too, so that playersAfter starts from 3 everywhere;
        // the next line then sets the real role. The state is set further down because
        // becomeMaster would overwrite it.
        becomeMaster({"A", "B"});
        CV::w_isServer = c.master;
        CV::w_isRoomStarted = c.started;
        for (int i = 0; i < 3; ++i) CV::w_typePlayer[i] = 1;
        NearbyVar::state = c.state;
        fake::answers().wifi = c.wifi;
        takeLogs();
        CV::handleDisconnected(c.seat);
        EXPECT_EQ(NearbyVar::state, c.stateAfter) << c.name;
        EXPECT_EQ(CV::w_jmlBermain, c.playersAfter) << c.name;
        const Calls sent = takeSends();
        EXPECT_EQ(sent, c.sends) << c.name << ": sent " << describe(sent);
        if (*c.line) {
            EXPECT_TRUE(logged(c.line)) << c.name;
        }
        // During a match the seat is freed at once, although the count stays and nothing is sent
        // yet.
        if (c.started && c.seat == 2) {
            EXPECT_EQ(CV::w_typePlayer[2], 0) << c.name;
        }
    }
}

// B and C move down to seats 1 and 2 with both name and id, and the count falls to 3. Slot 3 is
// not cleared and still holds "C", yet getIdx("C") gives 2: only slots below w_jmlBermain are
// seats, and what lies past them must not be read as a player.
TEST_F(ProtocolTest, RemovingASeatClosesTheGap) {
    becomeMaster({"A", "B", "C"});
    CV::handlePlayerDC(1);
    EXPECT_EQ(CV::w_jmlBermain, 3);
    EXPECT_EQ(CV::w_playerName[1], "NameB");
    EXPECT_EQ(CV::w_playerName[2], "NameC");
    EXPECT_EQ(CV::getIdx("B"), 1);
    EXPECT_EQ(CV::getIdx("C"), 2);
    EXPECT_EQ(CV::getIdx("A"), -1);
    EXPECT_EQ(CV::w_playerID[3], "C") << "the last slot keeps its old contents";
    // Seat numbers outside 0 to 3 are ignored, so the count stays at 3.
    CV::handlePlayerDC(-1);
    CV::handlePlayerDC(4);
    EXPECT_EQ(CV::w_jmlBermain, 3);
}

TEST_F(ProtocolTest, SeatLookupAndTurnNeighbours) {
    becomeMaster({"A", "B"});
    EXPECT_EQ(CV::getIdx("SERVER"), 0);
    EXPECT_EQ(CV::getIdx("B"), 2);
    // Seat 3 is free and its id is empty, but an empty sender must not be matched to it.
    EXPECT_EQ(CV::getIdx(""), -1);
    // In a match the next seat is the next one still in play: "gone" lists the departed seats.
    const struct {
        int idx, current, players;
        bool expected;
        // nullptr is a waiting room, "" a match that nobody has left, and "12" a match without
        // seats 1 and 2.
        const char* gone;
    } cases[] = {
        {0, 0, 3, true, nullptr}, {1, 0, 3, true, nullptr}, {2, 0, 3, false, nullptr}, {0, 2, 3, true, nullptr},
        {1, 2, 3, false, nullptr}, {3, 2, 4, true, nullptr}, {0, 3, 4, true, nullptr}, {1, 3, 4, false, nullptr},
        {-1, 0, 2, false, nullptr}, {2, 0, 3, false, ""},
        {3, 1, 4, true, "2"}, {2, 1, 4, false, "2"}, {0, 1, 4, false, "2"}, {0, 2, 4, true, "3"},
        {1, 3, 4, true, "0"}, {3, 0, 4, true, "12"}, {2, 0, 3, true, "1"},
    };
    // The current seat always qualifies; otherwise only the first seat after it that is still in
    // play, wrapping at the count. In {3, 0, 4, true, "12"} the search from 0 passes over 1 and 2
    // and reaches 3; in {1, 3, 4, true, "0"} it wraps, skips 0 and reaches 1. An idx of -1, a
    // device without a seat, gives false.
    for (const auto& c : cases) {
        CV::w_idxPlayer = c.idx;
        CV::w_currentPlayer = c.current;
        CV::w_jmlBermain = c.players;
        CV::w_isRoomStarted = c.gone != nullptr;
        for (int s = 0; s < 4; ++s)
            CV::w_typePlayer[s] = s < c.players && !(c.gone && std::strchr(c.gone, '0' + s)) ? 1 : 0;
        EXPECT_EQ(CV::isNextOrCurrentPlayer(), c.expected) << "idx " << c.idx << " current " << c.current
                                                           << " players " << c.players << " gone " << (c.gone ? c.gone : "-");
    }
}

// During a match the room master sends 508 when the match has placed the departure among the
// rolls, once per seat.
TEST_F(ProtocolTest, ADepartureIsAnnouncedOnceAtTheRollsKnownThen) {
    // The connection ends while 9 rolls are known, but the match places the departure only after a
    // tenth. handleDisconnected therefore frees the seat and leaves leftAt at -1, and
    // announceDeparture stores the count of that moment, 10. The second call sends nothing because
    // the seat has been placed already; a second 508 would repeat a departure the others have
    // applied.
    becomeMaster({"A", "B"});
    CV::w_isRoomStarted = true;
    for (int s = 0; s < 3; ++s) CV::w_typePlayer[s] = 1;
    CV::room.rolls = 9;
    CV::handleDisconnected(1);
    EXPECT_EQ(CV::w_typePlayer[1], 0);
    EXPECT_EQ(CV::room.leftAt[1], -1) << "not placed yet";
    EXPECT_TRUE(takeSends().empty());
    CV::room.rolls = 10;
    CV::announceDeparture(1);
    CV::announceDeparture(1);
    EXPECT_EQ(CV::room.leftAt[1], 10);
    EXPECT_EQ(takeSends(), Calls{send("508#1;")});
}

// `fresh` is taken straight after SetUp, and the members are then moved away from their starting
// values before resetWifiVariable runs. A member added to the session has to be changed here as
// well, or the comparison would pass even if the reset forgot it.
TEST_F(ProtocolTest, ResetRestoresEveryMember) {
    const SessionState fresh = SessionState::capture();
    becomeMaster({"A", "B", "C"});
    CV::w_roomName = "Den";
    CV::w_isRoomStarted = CV::w_paused = true;
    CV::w_stateSpin = 2;
    CV::w_step = 5;
    CV::w_pawn = 3;
    CV::w_currentPlayer = 2;
    CV::w_doneListen[1] = true;
    CV::w_typePlayer[2] = 1;
    CV::resetWifiVariable();
    const SessionState reset = SessionState::capture();
    EXPECT_EQ(reset.roomView(), fresh.roomView());
    EXPECT_EQ(reset.idxPlayer, -1);
    EXPECT_FALSE(reset.isServer);
    // Checked against literal values too, so that the test does not rest only on `fresh`. Seat
    // numbers start at 0 but default names at 1: seat 0 is "Player_1".
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(reset.playerName[i], "Player_" + std::to_string(i + 1));
        EXPECT_TRUE(reset.playerID[i].empty());
        EXPECT_FALSE(reset.doneListen[i]);
    }
}
