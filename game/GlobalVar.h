#pragma once
// Application-wide state and helpers. Static members only; never instantiated.
#include "engine/Geometry.h"

class GlobalVar {
public:
    GlobalVar() = delete;

    static eng::Size winSize;        // visible window in design units; height always 768
    static eng::Vec2 relativeSize;   // bottom-left corner of the centred 1024 x 768 design area
    static int interstitialCounter;
    static int language;             // voice folder, 0 or 1
    static bool bannerAdsLoaded;

    // --- Platform service wrappers (jni*) ---

    // --- Layout, label and loading helpers ---
};
