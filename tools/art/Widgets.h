#pragma once
// The UI kit's pictures: panels, buttons, banners, text pictures and the glyphs on buttons.
#include <string>

#include "tools/art/Canvas.h"
#include "tools/art/Paint.h"
#include "tools/art/Text.h"

namespace art {

enum class Glyph {
    None, Play, Close, Back, Check, Home, Replay, Save, Pause, Gear, Info, Star, Share,
    Podium, Mail, More, Search, Refresh, User, UserOff, Plus, Door, Wifi, Dice, Chart
};

/// A white glyph with a dark outline, centred on (cx, cy), about size across.
void drawGlyph(cairo_t* cr, Glyph glyph, double cx, double cy, double size, Rgb ink = hex(0xffffff));

namespace palette {
inline const Rgb green = hex(0x5cc83b);
inline const Rgb orange = hex(0xff9a1f);
inline const Rgb red = hex(0xf2453d);
inline const Rgb blue = hex(0x2fa5ff);
inline const Rgb purple = hex(0x9a62e8);
inline const Rgb grey = hex(0xa5a5a5);
}  // namespace palette

/// A round button filling a size x size picture, with a glyph.
Canvas roundButton(int size, Rgb colour, Glyph glyph);
/// A rounded-rectangle button with a label and an optional glyph on its left.
Canvas pillButton(int w, int h, Rgb colour, const std::string& label, Glyph glyph = Glyph::None);
/// Text alone on a transparent picture.
Canvas textPicture(int w, int h, const std::string& text, const TextStyle& style = {});
/// Brown text for labels that sit on the cream panels.
TextStyle inkStyle(double size);
/// The wood look of boards and frames: soft shadow, dark rim, warm gradient from y0 to y1.
void paintWood(cairo_t* cr, const Shape& shape, double y0, double y1, double shadowSpread = 10);
/// A dialog board: wooden rim, cream face, soft shadow.
Canvas woodPanel(int w, int h);
/// A plain rounded plate in one colour with a darker rim.
Canvas plate(int w, int h, Rgb colour, double radius);
/// A ribbon banner carrying a title.
Canvas banner(int w, int h, const std::string& text, Rgb colour);
/// A wooden strip with a dark inset, for names and labels drawn by the game.
Canvas namePanel(int w, int h);

}  // namespace art
