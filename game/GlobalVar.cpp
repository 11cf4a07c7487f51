#include "game/GlobalVar.h"

eng::Size GlobalVar::winSize{0, 0};
eng::Vec2 GlobalVar::relativeSize{0, 0};
int GlobalVar::interstitialCounter = 0;
int GlobalVar::language = 1;
bool GlobalVar::bannerAdsLoaded = true;
