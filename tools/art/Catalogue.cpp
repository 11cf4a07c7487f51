/*
 * Maps picture names to deferred painters: build() fills a list of names and closures, and nothing
 * is drawn until a caller runs an entry's paint. The small helpers at the top wrap the common
 * kinds of picture, so an entry is mostly a name, a size, a colour and a label. catalogue() builds
 * the list once, on first use, and findPicture() searches that same list, so both hand out the
 * same long-lived entries. Sizes are pixels of the finished picture, and several of them have to
 * agree with a partner, such as a bar with its frame.
 */
#include "tools/art/Catalogue.h"

#include "tools/art/BoardArt.h"
#include "tools/art/Mascot.h"
#include "tools/art/Pieces.h"
#include "tools/art/Scenery.h"
#include "tools/art/Widgets.h"

namespace art {
namespace {

using namespace palette;

TextStyle titleStyle(double size, Rgb outline = hex(0x7a3b12)) {
    TextStyle s;
    s.size = size;
    s.outline = outline;
    s.outlineWidth = size * 0.16;
    return s;
}

// The closure runs long after this call has returned, so it captures size, words and style by
// value; references to the parameters would dangle. The name is moved into the entry separately
// and is not part of the closure.
Picture text(std::string name, int w, int h, std::string words, TextStyle style) {
    return {std::move(name), [=] { return textPicture(w, h, words, style); }};
}
// Lettering without a chosen style: its size is four fifths of the picture's height, so a 36 high
// label is set at 28.8. Changing the height of such an entry therefore changes its lettering too.
Picture ink(std::string name, int w, int h, std::string words) {
    return text(std::move(name), w, h, std::move(words), inkStyle(h * 0.8));
}
Picture title(std::string name, int w, int h, std::string words, Rgb colour) {
    return {std::move(name), [=] { return banner(w, h, words, colour); }};
}
Picture round(std::string name, int size, Rgb colour, Glyph glyph) {
    return {std::move(name), [=] { return roundButton(size, colour, glyph); }};
}
// Label and glyph may be combined; leaving the glyph out gives a button with words alone, like GO!
// or YES.
Picture pill(std::string name, int w, int h, Rgb colour, std::string label, Glyph glyph = Glyph::None) {
    return {std::move(name), [=] { return pillButton(w, h, colour, label, glyph); }};
}

// Lists the pictures in the order they are added, which is the fixed order that callers of
// catalogue() see. A new entry needs a name not used before, because a lookup stops at the first
// match.
std::vector<Picture> build() {
    std::vector<Picture> all;
    // Takes the entry by value and moves it on, so temporaries reach the list without copying
    // their name or closure.
    auto add = [&](Picture p) { all.push_back(std::move(p)); };

    // Splash pack.
    add({"SceneSplash/BG113ALandscape.png", [] { return splashLandscape(1536, 768); }});
    add({"SceneSplash/DropTarvo.png", [] { return mascotBackdrop(420); }});
    // The loop variable is captured by value. A reference would be dead by the time the painter
    // runs.
    for (int i = 1; i <= 7; ++i)
        add({"SceneSplash/SplashTarvo" + std::to_string(i) + ".png", [i] { return mascotFrame(i); }});
    add(text("SceneSplash/Title.png", 560, 58, "Tabula Games", titleStyle(56, hex(0x1d6f96))));
    add(text("SceneSplash/WebA.png", 440, 30, "play together, smile together", inkStyle(26)));
    add({"SceneSplash/TarvoBarPanel.png", [] { return barFrame(420, 48); }});
    // The bar is 16 narrower and 20 lower than its 420 x 48 frame: centred in it, it leaves 8 at
    // each end and 10 above and below. Change the two sizes together.
    add({"SceneSplash/TarvoBar.png", [] { return bar(404, 28, hex(0x35b8f0)); }});
    add({"particles/PartikelTarvo.png", [] { return petal(64); }});

    // Match.
    add({"ScenePlay/BGScenePlay.png", boardBackground});
    add({"ScenePlay/FGAtap.png", boardRoof});
    for (int v = 1; v <= 6; ++v) add({"ScenePlay/Dice" + std::to_string(v) + ".png", [v] { return dieFace(v); }});
    for (int f = 1; f <= 5; ++f) add({"ScenePlay/AnimasiDice" + std::to_string(f) + ".png", [f] { return dieTumble(f); }});
    add({"ScenePlay/DiceBG.png", dieBase});
    // File names count seats from 1 while the painter counts from 0: DiceSeat1.png shows seat 0
    // and DiceSeat4.png shows seat 3.
    for (int s = 0; s < 4; ++s) add({"ScenePlay/DiceSeat" + std::to_string(s + 1) + ".png", [s] { return dieLining(s); }});
    add({"ScenePlay/PawnRing.png", pawnRing});
    // Indexed by seat, so the position in this list ties a character's file name to the seat whose
    // icon is painted. Reordering it would store a seat's icon under another character's name.
    static const char* characters[4] = {"Rodo", "Rira", "Vuva", "Ruzi"};
    for (int s = 0; s < 4; ++s)
        add({std::string("ScenePlay/IconPlayer") + characters[s] + ".png", [s] { return seatIcon(s); }});
    // Pawn numbers, unlike seats, start at 1 in the file name as well as in the painter, so k is
    // passed on unchanged.
    for (int k = 1; k <= 4; ++k) {
        add({"ScenePlay/PlayerNumber" + std::to_string(k) + ".png", [k] { return pawnButton(k); }});
        add({"ScenePlay/IconPlayerNumber" + std::to_string(k) + ".png", [k] { return pawnMarker(k); }});
    }
    add({"ScenePlay/PanelTurn.png", turnFrame});
    add({"ScenePlay/PanelPlayer.png", [] { return namePanel(212, 84); }});
    add({"ScenePlay/PanelRoom.png", [] { return plate(212, 40, hex(0x9c4d17), 14); }});
    add(round("ScenePlay/ButtonPause.png", 68, blue, Glyph::Pause));
    add(pill("ScenePlay/ButtonRoll.png", 190, 78, green, "ROLL", Glyph::Dice));
    add(pill("ScenePlay/ButtonStop.png", 190, 78, red, "STOP", Glyph::Pause));
    // Same size, label and glyph as ButtonRoll.png, in grey, so one can replace the other on
    // screen without a shift. ButtonLoadGame0.png follows the same pattern.
    add(pill("ScenePlay/ButtonRoll0.png", 190, 78, grey, "ROLL", Glyph::Dice));
    add({"AniLoadingPutar.png", [] { return spinner(96); }});
    add({"particles/PartikelWinner.png", [] { return winnerStar(64); }});

    // Shared dialog pieces.
    add({"PanelDialogKecil.png", [] { return woodPanel(580, 320); }});
    // Shown at 0.75 around the 440 x 380 room list, with a clear wooden margin.
    add({"PanelDialogBesar.png", [] { return woodPanel(820, 640); }});
    add(round("ButtonClose.png", 72, red, Glyph::Close));
    add(round("ButtonBack.png", 88, orange, Glyph::Back));
    add(pill("ButtonGo.png", 150, 84, green, "GO!"));
    add(round("ButtonLeaderBoard.png", 86, purple, Glyph::Podium));
    add(round("ButtonRate.png", 86, hex(0xffc21f), Glyph::Star));
    // The folder belongs to the name: this picture is 380 x 80, while ScenePlay/PanelRoom.png is a
    // separate plate of 212 x 40.
    add({"PanelRoom.png", [] { return namePanel(380, 80); }});

    // Pause, replay, result.
    add(title("DialogPause/TitlePause.png", 380, 100, "PAUSED", blue));
    add(round("DialogPause/ButtonSave.png", 100, blue, Glyph::Save));
    add(round("DialogPause/ButtonHome.png", 100, orange, Glyph::Home));
    add(round("DialogPause/ButtonReplay.png", 100, purple, Glyph::Replay));
    add(round("DialogPause/ButtonResume.png", 100, green, Glyph::Play));
    add(ink("DialogPause/TextSave.png", 120, 36, "Save"));
    add(ink("DialogPause/TextHome.png", 120, 36, "Home"));
    add(ink("DialogPause/TextReplay.png", 120, 36, "Replay"));
    add(ink("DialogPause/TextResume.png", 120, 36, "Resume"));
    add(pill("DialogPause/ButtonRolls.png", 260, 72, hex(0xffb400), "DICE STATS", Glyph::Chart));
    add(title("DialogRolls/TitleRolls.png", 420, 100, "DICE ROLLS", hex(0xffb400)));
    // Behind each seat's row of the chart.
    add({"DialogRolls/PanelSeat.png", [] { return plate(720, 96, hex(0xf6d9a0), 22); }});
    add(title("DialogReplay/TitleReplay.png", 380, 100, "REPLAY", purple));
    add(ink("DialogReplay/TextReplay.png", 400, 60, "Start this match again?"));
    add(pill("DialogReplay/ButtonYes.png", 140, 72, green, "YES"));
    add(pill("DialogReplay/ButtonNo.png", 140, 72, red, "NO"));
    add(title("DialogResult/TitleWinner.png", 440, 110, "WINNER!", hex(0xffb400)));
    add({"DialogResult/Glow.png", [] { return glow(520); }});
    add(pill("DialogResult/ButtonDone.png", 190, 76, green, "DONE", Glyph::Check));

    // Settings, info, exit.
    add(title("DialogSettings/TextSettings.png", 400, 100, "SETTINGS", blue));
    // Both states come from one painter that differs just in its flag.
    add({"DialogSettings/ToogleOn.png", [] { return toggle(true); }});
    add({"DialogSettings/ToogleOff.png", [] { return toggle(false); }});
    add(title("DialogInfo/TitleInfo.png", 340, 100, "INFO", blue));
    add({"DialogInfo/PanelInfo.png", [] { return plate(264, 64, hex(0xf6d9a0), 22); }});
    add(ink("DialogInfo/TextRate.png", 180, 38, "Rate us"));
    add(ink("DialogInfo/TextMore.png", 180, 38, "More games"));
    add(ink("DialogInfo/TextMail.png", 180, 38, "Write to us"));
    add(ink("DialogInfo/TextWebsite.png", 200, 30, "made with Tabula tools"));
    add(ink("DialogInfo/TextCreadit.png", 190, 40, "Credits"));
    add({"DialogInfo/LogoTarvo.png", [] { return studioLogo(170); }});
    add(round("DialogInfo/ButtonMore.png", 64, blue, Glyph::More));
    add(round("DialogInfo/ButtonMail.png", 64, orange, Glyph::Mail));
    add(ink("DialogExit/TextExit.png", 420, 80, "Leave the game?"));
    add(pill("DialogExit/ButtonExit.png", 190, 76, red, "EXIT", Glyph::Door));
    add(pill("DialogExit/ButtonReview.png", 240, 76, hex(0xffb400), "RATE US", Glyph::Star));
    add({"TitleGame.png", [] { return gameLogo(640, 380); }});

    // Play-mode choice, room list, room creation.
    add(title("DialogPlaySelects/TitlePlaySelect.png", 480, 110, "PLAY", orange));
    add(title("DialogPlaySelects/TitlePlayOffline.png", 300, 76, "OFFLINE", green));
    add(title("TitlePlayWifi.png", 300, 76, "WI-FI", blue));
    add(pill("DialogPlaySelects/ButtonNewGame.png", 300, 88, green, "NEW GAME", Glyph::Plus));
    add(pill("DialogPlaySelects/ButtonLoadGame.png", 300, 88, orange, "LOAD GAME", Glyph::Save));
    add(pill("DialogPlaySelects/ButtonLoadGame0.png", 300, 88, grey, "LOAD GAME", Glyph::Save));
    add(pill("DialogPlaySelects/ButtonJoinRoom.png", 300, 88, blue, "JOIN ROOM", Glyph::Wifi));
    add(pill("DialogPlaySelects/ButtonCreateRoom.png", 300, 88, purple, "CREATE ROOM", Glyph::Plus));
    add(title("DialogJoinRoom/TextJoinRoom.png", 360, 90, "JOIN ROOM", blue));
    // At 0.75 the 820 x 640 panel of PanelDialogBesar.png measures 615 x 480, so around this
    // plate, when centred, 87.5 of wood stay visible left and right and 50 above and below.
    add({"DialogJoinRoom/PanelJoinRoom.png", [] { return plate(440, 380, hex(0xf3d49a), 26); }});
    add({"DialogJoinRoom/PanelJoinList.png", [] { return plate(340, 46, hex(0xffffff), 20); }});
    add(round("DialogJoinRoom/ButtonSearch.png", 52, blue, Glyph::Search));
    add(pill("DialogJoinRoom/ButtonJoin.png", 136, 70, green, "JOIN"));
    add(pill("DialogJoinRoom/ButtonRefresh.png", 136, 70, blue, "", Glyph::Refresh));
    add({"DialogCreateRoom/PanelCreateRoom.png", [] { return inputBox(400, 72, hex(0xb8602a)); }});
    add(pill("DialogCreateRoom/ButtonCreateRoom.png", 230, 76, green, "CREATE", Glyph::Check));

    // Names.
    add({"PanelNamePlayer.png", [] { return woodPanel(480, 290); }});
    add(title("DialogEnterPlayerName/TitleEnterPlayerName.png", 440, 100, "YOUR NAME", orange));
    add(round("DialogEnterPlayerName/ButtonCheck.png", 92, green, Glyph::Check));

    // Player selection and waiting room.
    add(title("SceneSelectPlayer/TitleSelectPlayer.png", 520, 110, "SELECT PLAYERS", orange));
    add({"BukitSelectPlayer.png", [] { return hill(232, 180, 1); }});
    add({"PanelPlayer.png", sign});
    add({"PanelPlayerGagang.png", pole});
    // The second argument of hex is the opacity, so this shadow is black at a quarter strength.
    add({"PanelPlayerGagangBayangan.png", [] { return groundShadow(96, 26, hex(0x000000, 0.25)); }});
    add(ink("SceneSelectPlayer/TextPlayerNone.png", 160, 46, "NONE"));
    add(ink("SceneSelectPlayer/TextPlayerCom.png", 160, 46, "COM"));
    add(ink("TextPlayerHuman.png", 160, 46, "HUMAN"));
    add(ink("SceneWaitingRoom/TextPlayerWaiting.png", 160, 46, "Waiting..."));
    add(text("TextInfoGo.png", 340, 50, "Tap GO to start!", titleStyle(40)));

    // Main menu.
    add({"SceneMenu/ButtonPlay.png", [] {
             // The button is painted without a glyph first and the Play glyph is added on top,
             // because it is placed by hand: at 126, 107 instead of the middle of the 240 picture,
             // 120, 120. The finished canvas is returned by move, as Canvas cannot be copied.
             Canvas c = roundButton(240, green, Glyph::None);
             drawGlyph(c.cr(), Glyph::Play, 126, 107, 120);
             return c;
         }});
    add({"SceneMenu/ButtonPlayBayangan.png", [] { return groundShadow(210, 56, hex(0x1c4a10, 0.3)); }});
    add(round("SceneMenu/ButtonSetting.png", 86, blue, Glyph::Gear));
    add(round("SceneMenu/ButtonInfo.png", 86, orange, Glyph::Info));
    add(round("SceneMenu/ButtonFB.png", 86, hex(0x3b6fd8), Glyph::Share));
    add({"PanelLog.png", [] { return namePanel(270, 72); }});
    add(round("IconLogIn.png", 58, green, Glyph::User));
    add(round("IconLogOff.png", 58, grey, Glyph::UserOff));
    add({"TextBoxLog.png", [] { return inputBox(176, 44, hex(0x7a3b12)); }});
    add({"SceneLoading/PanelTarvo.png", [] {
             // The studio's plank, lettered like the splash's title.
             Canvas c = namePanel(360, 84);
             // The lettering is placed at x 180, half the plank's width of 360, and at y 38, a
             // little above half its height of 84.
             drawText(c.cr(), "Tabula Games", 180, 38, 300, 54, titleStyle(46, hex(0x1d6f96)));
             return c;
         }});
    add(text("SceneLoading/TextLoading.png", 260, 54, "Loading...", titleStyle(44)));
    add({"SceneLoading/PanelLoading.png", [] { return barFrame(420, 46); }});
    // Fits its 420 x 46 frame as the splash bar fits its own: 8 free at each end, 10 above and
    // below.
    add({"SceneLoading/BarLoading.png", [] { return bar(404, 26, green); }});

    // Landscape.
    add({"OrnamenAwanBesar.png", [] { return cloudStrip(1366, 300); }});
    add({"OrnamenAwanKecil.png", [] { return smallCloud(220, 110); }});
    // The four strips share one width, 1536, and get lower from 300 down to 110; the last argument
    // tells the painter which strip it is drawing.
    add({"FG1.png", [] { return groundStrip(1536, 300, 1); }});
    add({"FG2.png", [] { return groundStrip(1536, 230, 2); }});
    add({"FG3.png", [] { return groundStrip(1536, 140, 3); }});
    add({"FG4.png", [] { return groundStrip(1536, 110, 4); }});
    // Each tree carries a character on its branch: Rodo on A, Ruzi on B.
    add({"PohonA.png", [] { return tree(460, 768, false, 307, 327); }});
    add({"PohonB.png", [] { return tree(460, 768, true, 297, 265); }});
    add({"BukitA.png", [] { return hill(250, 260, 0); }});
    // B and C rise high enough for Rira and Vuva to peek over their tops.
    add({"BukitB.png", [] { return hill(260, 200, 1, 10); }});
    add({"BukitC.png", [] { return hill(300, 240, 2, 8); }});
    add({"BukitD.png", [] { return hill(260, 310, 3); }});
    // Widths and heights are read by the same index. The arrays are static because the closures
    // read them without capturing them, after build() has returned. For i = 2 the entry is
    // SemakC.png at 170 x 96; the cast is needed since 'A' + i is an int.
    static const int bushW[5] = {130, 150, 170, 140, 120}, bushH[5] = {80, 86, 96, 80, 74};
    for (int i = 0; i < 5; ++i)
        add({std::string("Semak") + char('A' + i) + ".png", [i] { return bush(bushW[i], bushH[i], i); }});

    add({"icon/tabula.png", [] { return appIcon(256); }});
    return all;
}

}  // namespace

// The list is built on the first call and not changed afterwards, so references and pointers into
// it stay valid while the program runs normally. Later calls cost nothing beyond the check that it
// exists.
const std::vector<Picture>& catalogue() {
    static const std::vector<Picture> all = build();
    return all;
}

// Walks the list from the front and compares whole names, so folder, extension and upper or lower
// case must match exactly. The loop variable has to be a reference: the address returned is that
// of the stored entry, not of a copy that ends with the loop.
const Picture* findPicture(const std::string& name) {
    for (const auto& p : catalogue())
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace art
