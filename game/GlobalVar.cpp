/*
 * Returns the shared state to its load-time values, language 1 included.
 */
#include "game/GlobalVar.h"

void AppState::reset() {
    winSize = {0, 0};
    relativeSize = {0, 0};
    interstitialCounter = 0;
    language = 1;
    bannerAdsLoaded = true;
}
