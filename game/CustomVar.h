#pragma once
// Game-specific state that scenes hand to each other, and the helpers around it.
// Static members only; never instantiated. The state lives in one object per concern (match
// set-up, room session, Play Games), each with one reset(); the names the scenes use are
// references into those objects.
#include <string>

#include "engine/Geometry.h"
#include "game/rules/Match.h"
#include "game/rules/Rolls.h"
#include "game/rules/SaveKeys.h"

namespace eng { class Node; }
namespace rules { struct SavedGame; }

/// Who plays the next offline match, under which names, whether it is restored, and the
/// in-memory image of the saved game (sv_). Starts, and resets, as when the program loads.
struct MatchSetup {
    int typePlayer[4] = {1, 1, 1, 1};  // 0 nobody, 1 person on this device, 2 computer
    std::string playerName[4];
    bool isLoadGame = false;
    std::string sv_playerName[4];
    int sv_typePlayer[4] = {1, 1, 1, 1};
    bool sv_onFinish[4][4] = {};
    bool sv_finished[4][4] = {};
    int sv_pos[4][4] = {{-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}};
    int sv_step = 1;
    int sv_currentPlayer = 0;
    rules::RollRecord sv_rolls;  // the rolls of the saved match
    bool bAnim = true;  // the main menu's intro is still to be played

    void reset() { *this = MatchSetup{}; }
    /// The sv_ mirror as the rules see a save.
    rules::SavedGame savedGame() const;
    void setSavedGame(const rules::SavedGame& game);
};

/// One device's view of a room. reset() is resetWifiVariable(): the values at load.
struct RoomSession {
    std::string playerName[4] = {"Player_1", "Player_2", "Player_3", "Player_4"};  // display name per seat
    std::string playerID[4];  // on the room master: endpoint per seat, "SERVER" for seat 0
    int typePlayer[4] = {};   // 1 a person holds the seat, 0 empty or gone
    int currentPlayer = 0;    // seat whose turn it is
    std::string roomName = "MyRoom";
    bool isServer = false;    // this device is the room master
    bool isRoomStarted = false;
    bool paused = false;
    int jmlBermain = 0;       // seats taken
    int stateSpin = 0;        // 0 idle, 1 rolling, 2 rolled
    int step = 1;             // last value rolled, 1 to 6
    bool doneListen[4] = {};
    int idxPlayer = -1;       // this device's seat, -1 while unknown
    int pawn = -1;            // pawn chosen this turn, -1 none yet
    // Roll values of this match known here (each 501 received, and this device's own), so that a
    // departure is placed among the rolls in the order the room master announced it.
    int rolls = 0;
    int leftAt[4] = {-1, -1, -1, -1};  // rolls known when a seat's departure was announced; -1 none
    int doneAt[4] = {-1, -1, -1, -1};  // rolls known when a seat last reported done (51k); -1 never
    int leftOrder[4] = {};              // 1, 2, ... in the order the departures were announced; 0 none
    int departures = 0;

    /// A board hash that another device sent at one of its hand-overs (code 520).
    struct HashReport {
        int turn = 0;  // hand-over number; 0 marks a free slot
        uint64_t hash = 0;
        int seat = -1;  // the sender's seat where this device knows it (the room master), else -1
    };
    HashReport hashReports[4];  // the latest few, oldest replaced first
    int nextHashReport = 0;
    /// The room master's whole board at its hand-over `turn` (code 521), to adopt there.
    int boardTurn = 0;  // 0: none waiting
    rules::Match board;

    void reset() { *this = RoomSession{}; }
};

/// The Play Games switch and the win counts of this run.
struct PlayGamesState {
    bool GPGAvailable = false;   // the feature's switch; nothing turns it on
    bool loggedInGPlay = false;  // a non-empty Play Games name has been seen
    int jmlMenang = 0;           // wins total: last score read plus wins submitted since
    int tempJmlMenang = 0;       // wins counted and not yet submitted

    void reset() { *this = PlayGamesState{}; }
};

class CustomVar {
public:
    CustomVar() = delete;

    // --- Match set-up and the saved-game mirror ---
    static inline MatchSetup setup;
    static inline int (&typePlayer)[4] = setup.typePlayer;
    static inline std::string (&playerName)[4] = setup.playerName;
    static inline bool& isLoadGame = setup.isLoadGame;
    static inline std::string (&sv_playerName)[4] = setup.sv_playerName;
    static inline int (&sv_typePlayer)[4] = setup.sv_typePlayer;
    static inline bool (&sv_onFinish)[4][4] = setup.sv_onFinish;
    static inline bool (&sv_finished)[4][4] = setup.sv_finished;
    static inline int (&sv_pos)[4][4] = setup.sv_pos;
    static inline int& sv_step = setup.sv_step;
    static inline int& sv_currentPlayer = setup.sv_currentPlayer;
    static inline rules::RollRecord& sv_rolls = setup.sv_rolls;
    static inline bool& bAnim = setup.bAnim;

    // --- Saved game and names (persistent keys, CustomVarSave.cpp) ---
    static constexpr const char* VAR_SAVE_EXIST = rules::kSaveExist;
    static constexpr const char* VAR_SAVE_PLAYER_NAME = rules::kSavePlayerName;
    static constexpr const char* VAR_SAVE_TYPE_PLAYER = rules::kSaveTypePlayer;
    static constexpr const char* VAR_SAVE_ON_FINISH = rules::kSaveOnFinish;
    static constexpr const char* VAR_SAVE_FINISHED = rules::kSaveFinished;
    static constexpr const char* VAR_SAVE_POS = rules::kSavePos;
    static constexpr const char* VAR_SAVE_STEP = rules::kSaveStep;
    static constexpr const char* VAR_SAVE_CURRENT_PLAYER = rules::kSaveCurrentPlayer;
    static constexpr const char* VAR_SAVE_ROLLS = rules::kSaveRolls;
    static constexpr const char* VAR_SAVE_ROLLS_PART = rules::kSaveRollsPart;
    static constexpr const char* VAR_PLAYER_NAME = "PLAYER_NAME_";            // + seat + 1
    static constexpr const char* VAR_HAS_SAVED_OFFLINE_NAME = "has_saved_offline_name";
    static constexpr const char* VAR_SAVED_OFFLINE_NAME = "saved_offline_name";

    /// prefix followed by n in decimal.
    static std::string getSI(const char* prefix, int n);
    /// prefix, a, "_", b.
    static std::string getSI(const char* prefix, int a, int b);
    /// "save_exist" is set (a save was written); says nothing about whether it is sound.
    static bool isSavedGameExist();
    /// Fills the sv_ mirror from the saved game. Every key must be present and every value sound;
    /// otherwise the save is logged as rejected, the mirror is left as it was and false returned.
    /// The roll record alone may be missing (an older save) or damaged (logged): it loads empty.
    static bool loadGame();
    /// Writes the sv_ mirror as one transaction ("save_exist" last): all of it or none of it.
    static bool saveGame();
    /// playerName[s] = stored "PLAYER_NAME_<s+1>", default "Player_<s+1>".
    static void loadPlayerName();
    /// Stores the four playerName entries.
    static void savePlayerName();
    static bool hasSavedOfflineName();
    /// Stored offline name, "your_name" when there is none.
    static std::string getSavedOfflineName();
    /// Stores the name, then marks it as saved.
    static void saveOfflineName(const std::string& name);

    // --- Room session state and messages (CustomVarRoom.cpp) ---
    // Touched only on the frame thread: received texts reach the handler through
    // NearbyVar::pumpCallbacks.
    static inline RoomSession room;
    static inline std::string (&w_playerName)[4] = room.playerName;
    static inline std::string (&w_playerID)[4] = room.playerID;
    static inline int (&w_typePlayer)[4] = room.typePlayer;
    static inline int& w_currentPlayer = room.currentPlayer;
    static inline std::string& w_roomName = room.roomName;
    static inline bool& w_isServer = room.isServer;
    static inline bool& w_isRoomStarted = room.isRoomStarted;
    static inline bool& w_paused = room.paused;
    static inline int& w_jmlBermain = room.jmlBermain;
    static inline int& w_stateSpin = room.stateSpin;
    static inline int& w_step = room.step;
    static inline bool (&w_doneListen)[4] = room.doneListen;
    static inline int& w_idxPlayer = room.idxPlayer;
    static inline int& w_pawn = room.pawn;

    static constexpr int CODE_NEW_PLAYER = 10;
    static constexpr int CODE_START_GAME = 30;
    static constexpr int CODE_PREPARE_GAME = 50;
    static constexpr int CODE_REQ_JML_PLAYER = 100;
    static constexpr int CODE_REQ_DATA_PLAYER = 101;     // + seat
    static constexpr int CODE_REQ_STATUS_ROOM = 108;
    static constexpr int CODE_REQ_IDX = 109;
    static constexpr int CODE_REPLY_JML_PLAYER = 200;
    static constexpr int CODE_REPLY_DATA_PLAYER = 201;   // + seat
    static constexpr int CODE_REPLY_STATUS_ROOM = 208;
    static constexpr int CODE_REPLY_IDX = 209;
    static constexpr int CODE_STATE_SPIN = 500;
    static constexpr int CODE_STEP = 501;
    static constexpr int CODE_STATE_PAUSE = 502;
    static constexpr int CODE_STATE_RESUME = 503;
    static constexpr int CODE_PAWN = 504;
    static constexpr int CODE_STATE_DISCONNECT_WAIT = 508;
    static constexpr int CODE_STATE_DISCONNECT_PLAY = 509;
    static constexpr int CODE_STATE_DONE_LISTEN = 510;   // + seat
    static constexpr int CODE_BOARD_HASH = 520;          // 520#turn#hash; the board at a hand-over
    static constexpr int CODE_BOARD = 521;               // 521#turn#board; the room master's board

    /// "code#value;". Builds the text only; sends nothing.
    static std::string getIntMessage(int code, int value);
    /// "code#value#text;". The text is copied as data, never read as a format.
    static std::string getIntStringMessage(int code, int value, const std::string& text);
    /// "code#1;".
    static std::string getReqMessage(int code);
    /// Entry point for every received text: splits it at ';' and handles each message in order.
    static void checkDoubleMessages(const std::string& text, const std::string& sender);
    /// The text holds a new-player message that the room master takes from a sender without a
    /// seat while one is free. Reads nothing but the text (any thread): the desktop service
    /// numbers its seats by it, as the room does.
    static bool announcesPlayer(const std::string& text);
    /// Parses and applies one message; the room master's replies and relays are sent from here.
    static void translateMessage(const std::string& message, const std::string& sender);
    /// Entry point for a departure reported by the local-network service.
    static void handleDisconnected(int seat);
    /// Frees the seat (match running) or removes it and closes the gap (waiting room).
    static void handlePlayerDC(int seat);
    /// This device's seat is the current one or the next one in play (during a match, seats whose
    /// device has left are skipped).
    static bool isNextOrCurrentPlayer();
    /// Room master, during the match: sends 508 for a seat whose device has left and records where
    /// the departure falls among the rolls. The match calls it once no roll can be on its way.
    static void announceDeparture(int seat);
    /// 16 lowercase hex digits, as code 520 carries a board hash.
    static std::string hashText(uint64_t hash);
    /// Seat held by this endpoint ("SERVER" is seat 0), or -1.
    static int getIdx(const std::string& sender);
    /// Puts every session member back to its reset value (room.reset()).
    static void resetWifiVariable();

    // --- Play Games (CustomVarPlayGames.cpp) ---
    static inline PlayGamesState playGames;
    static inline bool& GPGAvailable = playGames.GPGAvailable;
    static inline bool& loggedInGPlay = playGames.loggedInGPlay;
    static inline int& jmlMenang = playGames.jmlMenang;
    static inline int& tempJmlMenang = playGames.tempJmlMenang;
    static constexpr const char* VAR_GPLAY_USERNAME = "gplay_username";
    static constexpr const char* VAR_NEED_SUBMIT = "need_submit";
    static constexpr const char* VAR_TEMP_JML_MENANG = "temp_jml_menang";
    /// The leaderboard's identifier: a setting of the build, passed to every leaderboard call.
    static const char* VAR_GPLAY_LEADERBOARD_ID;

    static bool isLoggedInGPlay();
    /// The player's name for the lobby: the offline name while Play Games is off.
    static std::string getGPlayUsername();
    static bool isNeedSubmitJmlMenang();
    static void setNeedSubmitJmlMenang(bool need);
    static int loadTempJmlMenang();
    static void saveTempJmlMenang(int n);
    /// Reads the score and submits waiting wins (switch on); true once done, false to poll again.
    static bool trySubmitJmlMenang();
    /// Counts a win of this device's player in an online match (switch on).
    static void countOnlineWin();

    // --- Layout, label and loading helpers ---
    /// Colour of a panel by seat colour number: 1 red, 2 blue, 3 orange, else green.
    static eng::Color3B getColorPanel(int n);
    /// Replaces space, ':', ';', '#' and tab with '_' so a typed name cannot break a message.
    static std::string cleanString(std::string text);
    /// Adds the full-screen "layerLoading" cover with its spinner at z-order 999.
    static void addLoadingLayer(eng::Node* layer);
    /// Removes the first cover found by name; nothing when there is none.
    static void removeLoadingLayer(eng::Node* layer);
};
