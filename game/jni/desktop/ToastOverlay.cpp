/*
 * Draws the current toast by appending two commands to the frame's draw list, a background box and
 * then its text. The queue decides which toast is due, and the clock value passed in sets how far
 * it has faded in or out. Sizes in the style are design units for a window 768 high and are scaled
 * to the real height, while the text may shrink further to fit the width.
 */
#include "game/jni/desktop/ToastOverlay.h"

#include <algorithm>

#include "engine/DrawList.h"
#include "engine/Font.h"
#include "game/jni/desktop/DesktopServices.h"

namespace desktop {
namespace {

constexpr float kDesignHeight = 768;

// Corners in the DrawVertex order: bottom-left, bottom-right, top-right, top-left (y down).
void setBox(eng::DrawCommand& cmd, float left, float top, float width, float height, eng::Color4B color) {
    const float right = left + width, bottom = top + height;
    cmd.v[0] = {left, bottom, 0, 1, color};
    cmd.v[1] = {right, bottom, 1, 1, color};
    cmd.v[2] = {right, top, 1, 0, color};
    cmd.v[3] = {left, top, 0, 0, color};
}

// Multiplies the colour's own alpha, so a half-transparent background stays in proportion: 200 at
// 0.5 gives 100. The clamp keeps the result within a byte.
eng::Color4B faded(eng::Color4B c, float alpha) {
    c.a = static_cast<uint8_t>(c.a * std::clamp(alpha, 0.0f, 1.0f));
    return c;
}

}  // namespace

void appendToastOverlay(eng::DrawList& list, ToastQueue& queue, int windowWidth, int windowHeight, double now,
                        const ToastStyle& style) {
    const auto pending = queue.pendingToasts(now);
    // The list is in showing order, so if its first toast has not started yet, none has.
    if (pending.empty() || pending.front().shownAt > now) return;
    const Toast& toast = pending.front();

    float alpha = 1;
    // A fade time of 0 would divide by zero below; the toast then shows at full strength
    // throughout.
    if (style.fadeSeconds > 0) {
        const double fromStart = now - toast.shownAt, toEnd = toast.endsAt() - now;
        // The smallest value wins: rising at the start, falling at the end, capped at 1 between.
        // With a fade of 0.25 s, a toast 0.1 s old has 0.4, and so has one with 0.1 s left.
        alpha = static_cast<float>(std::min({1.0, fromStart / style.fadeSeconds, toEnd / style.fadeSeconds}));
    }

    const float scale = windowHeight / kDesignHeight;
    // Lines break between words to stay inside the window; a word longer than a line (a web
    // address) makes the whole text smaller, so all of it can be read.
    const float room = windowWidth - 2 * (style.sideMargin + style.padding) * scale;
    // room is in window pixels but wrapping measures at the unscaled font size, hence the division
    // by scale.
    const std::string lines = eng::wrapText(style.font, style.fontSize, toast.text, room / scale);
    const eng::Size text = eng::measureText(style.font, style.fontSize, lines);
    // Shrinks only when the widest line still overflows: at scale 1 with room for 600, a width of
    // 800 gives 600 / 800 = 0.75. The margins and padding keep the window's scale.
    const float textScale = text.width * scale > room && text.width > 0 ? room / text.width : scale;
    const float textW = text.width * textScale, textH = text.height * textScale;
    const float boxW = textW + 2 * style.padding * scale, boxH = textH + 2 * style.padding * scale;
    const float boxLeft = (windowWidth - boxW) / 2;
    // Measured from the bottom edge, so a taller text grows the box upwards.
    const float boxTop = windowHeight - style.bottomMargin * scale - boxH;

    eng::DrawCommand box;
    box.kind = eng::DrawCommand::Kind::Quad;
    setBox(box, boxLeft, boxTop, boxW, boxH, faded(style.background, alpha));
    list.commands.push_back(box);

    eng::DrawCommand label;
    label.kind = eng::DrawCommand::Kind::Text;
    setBox(label, boxLeft + style.padding * scale, boxTop + style.padding * scale, textW, textH,
           faded(style.textColor, alpha));
    label.font = style.font;
    // The font size stays unscaled because textScale is applied through scaleX and scaleY below;
    // scaling it here too would enlarge the glyphs twice.
    label.fontSize = style.fontSize;
    label.text = lines;
    label.scaleX = label.scaleY = textScale;
    list.commands.push_back(label);
}

}  // namespace desktop
