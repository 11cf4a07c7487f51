/*
 * Checks a design resolution, keeps it and hands it on to the director.
 */
#include "engine/View.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace eng {

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // Written as a negation so that NaN is refused too.
    if (!(width > 0) || !(height > 0)) {
        log("view: ignoring design resolution %.1fx%.1f", width, height);
        return;
    }
    design_ = {width, height};
    policy_ = policy;
    Director::get().setDesignResolution(design_);
}

}  // namespace eng
