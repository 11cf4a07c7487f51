#pragma once
// Small one-off UI pieces: the settings toggle, the selection sign and pole, bars, slots, shadows.
#include "tools/art/Canvas.h"
#include "tools/art/Paint.h"

namespace art {

/// The settings switch, knob right and green when on, left and grey when off.
Canvas toggle(bool on);
/// The sign of the player-selection scene, hung on its pole.
Canvas sign();
Canvas pole();
/// A soft oval shadow cast on the ground.
Canvas groundShadow(int w, int h, Rgb colour);
/// A text field's box: a dark inset slot on which typed text shows.
Canvas inputBox(int w, int h, Rgb colour);
/// The filling part of a progress bar.
Canvas bar(int w, int h, Rgb colour);
/// The frame a progress bar fills.
Canvas barFrame(int w, int h);

}  // namespace art
