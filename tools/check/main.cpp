// tabula_board_check: composes a still of the match screen from the built pictures, with a marker
// on every point of the board tables (52 track squares, 28 home cells, 16 yard spots), so that a
// look at one picture shows whether every spot sits where the game places a pawn.
//   tabula_board_check <assets folder> <output png>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "tools/check/Compose.h"
#include "game/rules/Board.h"

namespace {

constexpr double kOriginX = (1536 - 1024) / 2.0;  // design x 0 in the board picture
const double kSeatRgb[4][3] = {{1, 0, 0}, {0, 0.6, 1}, {1, 0.87, 0}, {0.01, 0.63, 0.03}};

bool place(cairo_t* cr, const std::string& path, board::Vec2 at, double scale = 1.0) {
    return check::place(cr, path, kOriginX + at.x, at.y, 768, scale);
}

// A stand-in pawn: a seat-coloured disc with a cross through the exact table point.
void pawn(cairo_t* cr, int seat, board::Vec2 at, double radius) {
    double x = kOriginX + at.x, y = 768 - at.y;
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, kSeatRgb[seat][0], kSeatRgb[seat][1], kSeatRgb[seat][2], 0.85);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, x - radius - 4, y);
    cairo_line_to(cr, x + radius + 4, y);
    cairo_move_to(cr, x, y - radius - 4);
    cairo_line_to(cr, x, y + radius + 4);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tabula_board_check <assets folder> <output png>\n");
        return 2;
    }
    const std::string gfx = std::string(argv[1]) + "/gfx/ScenePlay/";
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1536, 768);
    cairo_t* cr = cairo_create(out);
    bool ok = place(cr, gfx + "BGScenePlay.png", {512, 384});
    for (int s = 0; s < board::kSeats; ++s) {
        for (int k = 0; k < board::kPawns; ++k) pawn(cr, s, board::posRumah[4 * s + k], 16);
        for (int c = 0; c < board::kHomeCells; ++c) pawn(cr, s, board::posFinish[7 * s + c], 9);
    }
    for (int i = 0; i < board::kTrack; ++i) {
        int owner = -1;
        for (int s = 0; s < board::kSeats; ++s)
            if (board::idPosStart[s] == i) owner = s;
        if (owner >= 0) pawn(cr, owner, board::posNormal[i], 13);
        else pawn(cr, 0, board::posNormal[i], 4);
    }
    static const char* icons[4] = {"IconPlayerRodo", "IconPlayerRira", "IconPlayerVuva", "IconPlayerRuzi"};
    static const float slots[4] = {580, 501, 421, 325}, buttons[4] = {585, 510, 424, 338};
    static const board::Vec2 emblemOffset[4] = {{0, -15}, {0, -5}, {0, -5}, {0, 5}};
    ok = ok && place(cr, gfx + "FGAtap.png", board::kOverlayCentre);
    for (int s = 0; s < 4; ++s) {
        board::Vec2 emblem = {board::posRumah[4 * s].x + emblemOffset[s].x, board::posRumah[4 * s + 1].y + emblemOffset[s].y};
        ok = ok && place(cr, gfx + icons[s] + ".png", emblem);
        ok = ok && place(cr, gfx + icons[s] + ".png", {962, slots[s]});
        ok = ok && place(cr, gfx + "PlayerNumber" + std::to_string(s + 1) + ".png", {870, buttons[s]});
    }
    ok = ok && place(cr, gfx + "PanelTurn.png", {962, slots[0]}) && place(cr, gfx + "PanelPlayer.png", {905, 700}) &&
         place(cr, gfx + "PanelRoom.png", {905, 751}) && place(cr, gfx + "DiceBG.png", {905, 180}) &&
         place(cr, gfx + "Dice5.png", {905, 180}) && place(cr, gfx + "ButtonRoll.png", {906, 49}) &&
         place(cr, gfx + "ButtonPause.png", {40, 736}) && place(cr, gfx + "IconPlayerNumber1.png", {456 + 20, 743 + 20}, 0.8);
    cairo_destroy(cr);
    ok = ok && cairo_surface_write_to_png(out, argv[2]) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(out);
    return ok ? 0 : 1;
}
