#include "game/kit/TextFit.h"

#include <cmath>

#include "engine/Label.h"

namespace textfit {

void boxIn(eng::Label* label, float width) {
    if (!label) return;
    const float sx = std::fabs(label->getScaleX());
    // A zero height follows the text.
    label->setDimensions({sx > 0 ? width / sx : width, 0});
}

void boxInPlate(eng::Label* label, const eng::Node* plate, float fraction) {
    if (!label || !plate) return;
    // In the plate's own units when the label sits on it, in the shared parent's otherwise.
    const float plateWidth = label->getParent() == plate ? plate->getContentSize().width
                                                         : plate->getContentSize().width * std::fabs(plate->getScaleX());
    boxIn(label, plateWidth * fraction);
}

}  // namespace textfit
