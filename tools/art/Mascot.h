#pragma once
// The splash mascot, the logos, the app icon and the small effect pictures.
#include "tools/art/Canvas.h"

namespace art {

/// Frame 1 to 7 of the mascot's greeting: squash, stand, stretch, wink, smile, wave, final pose.
Canvas mascotFrame(int frame);
Canvas mascotBackdrop(int size);
/// The game's logo with the four characters.
Canvas gameLogo(int w, int h);
/// The studio's round logo.
Canvas studioLogo(int size);
Canvas appIcon(int size);
Canvas sparkle(int size);
/// A soft white five-petal bloom with a glow, tinted by the particles that use it.
Canvas petal(int size);
Canvas winnerStar(int size);
Canvas glow(int size);
Canvas spinner(int size);

}  // namespace art
