#pragma once
// Boxes for the labels that show names: a name of eight wide letters, a long room name or a name
// in another script is drawn smaller, and past a floor cut short, but never spills off its plate.

namespace eng {
class Label;
class Node;
}  // namespace eng

namespace textfit {

/// Gives `label` a box `width` units of its parent wide (its own scale taken out), so that its
/// text shrinks into that width and then ends in an ellipsis.
void boxIn(eng::Label* label, float width);
/// A box `fraction` of the width of `plate` (the label's parent, or a node beside it).
void boxInPlate(eng::Label* label, const eng::Node* plate, float fraction);

}  // namespace textfit
