/*
 * Plays music, effects and voices through the engine's player and keeps the ids needed to stop,
 * pause or fade them later. Music has a single slot, _BGMID, while effects and voices share the
 * list _EffectsID, which track fills and the finish callback empties. The stored switches are
 * checked when a theme, effect or voice starts, so changing a switch also stops what is already
 * sounding. Delayed work, such as the second sound of a pair or a volume ramp, runs as actions on
 * the running scene and is dropped when there is none.
 */
#include "game/kit/LumoAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/GlobalVar.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Store.h"

// -1 means that no music holds the slot; starting music requires this value.
int LumoAudio::_BGMID = -1;
std::vector<int> LumoAudio::_EffectsID;
bool LumoAudio::_autoLanguage = true;
bool LumoAudio::_volumeRunning = false;

namespace {

const char* kMusicKey = "MUSIC";
const char* kEffectsKey = "EFFECTS";

eng::Node* runningScene() { return eng::Director::get().getRunningScene(); }

// Frames an animation skips through are silent: their effects would all sound at once.
bool skippedFrames() { return eng::Director::get().isSkipping(); }

const char* voiceFolder() {
    switch (GlobalVar::language) {
        case 0: return "sfx/voices_id";
        case 1: return "sfx/voices_en";
        default: return "";
    }
}

// An id that is not in the list is ignored, so stop may be called with an effect that has already
// finished.
void forget(int id) {
    auto& ids = LumoAudio::_EffectsID;
    auto it = std::find(ids.begin(), ids.end(), id);
    if (it != ids.end()) ids.erase(it);
}

}  // namespace

bool LumoAudio::isMusicEnabled() { return eng::sharedStore().getBool(kMusicKey, true); }
bool LumoAudio::isEffectsEnabled() { return eng::sharedStore().getBool(kEffectsKey, true); }

// A change in either direction stops the music and frees its slot. Switching on starts nothing, so
// the caller has to ask for a theme afterwards.
void LumoAudio::setMusicEnabled(bool on) {
    if (isMusicEnabled() == on) return;
    stopBackgroundMusic();
    eng::sharedStore().setBool(kMusicKey, on);
}

void LumoAudio::setEffectsEnabled(bool on) {
    if (isEffectsEnabled() == on) return;
    stopAllEffects();
    eng::sharedStore().setBool(kEffectsKey, on);
}

// Does not look at the MUSIC switch; the theme functions check it before they come here.
void LumoAudio::playBackgroundMusic(const std::string& name, bool loop) {
    if (_BGMID != -1) return;  // one music at a time: the first one wins
    _BGMID = eng::audio().play(name + ".ogg", loop, 1.0f, true);
}

void LumoAudio::playMainTheme() {
    if (isBackgroundMusicPlaying() || !isMusicEnabled()) return;
    playBackgroundMusic("sfx/theme", true);
}

// -1 picks the unnumbered track; 3, for example, plays "sfx/gameplay3.ogg".
void LumoAudio::playGameTheme(int number) {
    if (isBackgroundMusicPlaying() || !isMusicEnabled()) return;
    if (number == -1) {
        playBackgroundMusic("sfx/gameplay", true);
    } else {
        char name[48];
        std::snprintf(name, sizeof name, "sfx/gameplay%d", number);
        playBackgroundMusic(name, true);
    }
}

void LumoAudio::playGameTheme(int low, int high) { playGameTheme(eng::randomInt(low, high)); }

bool LumoAudio::isBackgroundMusicPlaying() { return _BGMID != -1; }

void LumoAudio::stopBackgroundMusic() {
    eng::audio().stop(_BGMID);
    _BGMID = -1;
}

void LumoAudio::pauseBackgroundMusic() { eng::audio().pause(_BGMID); }
void LumoAudio::resumeBackgroundMusic() { eng::audio().resume(_BGMID); }

// The finish callback takes the id out again, so the calls that act on all effects do not reach
// for ones that have ended. Invalid ids are never listed.
int LumoAudio::track(int id) {
    if (id == eng::kInvalidAudioId) return id;
    eng::audio().setFinishCallback(id, [](int done, const std::string&) { forget(done); });
    _EffectsID.push_back(id);
    return id;
}

int LumoAudio::playEffect(const std::string& name, bool loop) {
    if (!isEffectsEnabled() || skippedFrames()) return -1;
    std::string file = name + ".ogg";
    // The voice fallback plays once: `loop` is not passed on.
    if (_autoLanguage && !eng::fileExists(eng::fullPath(file))) return playVoice(file);
    return track(eng::audio().play(file, loop, 1.0f, false));
}

// Drops the first three characters of the name and puts the language's voice folder in their
// place. With language 1, "sfx/hello.ogg" becomes "/hello.ogg", then "/hello", then
// "sfx/voices_en/hello.ogg". The extension is cut only while _autoLanguage is on, so with it off
// the name must come without one.
int LumoAudio::playVoice(const std::string& name) {
    if (!isEffectsEnabled() || skippedFrames()) return -1;
    std::string rest = name.size() > 3 ? name.substr(3) : std::string();
    if (_autoLanguage && rest.size() > 4 && rest[rest.size() - 4] == '.') rest.resize(rest.size() - 4);
    std::string file = std::string(voiceFolder()) + rest + ".ogg";
    if (!eng::fileExists(eng::fullPath(file))) {
        eng::log("path/format salah");
        return -1;
    }
    return track(eng::audio().play(file, false, 1.0f, false));
}

// The second sound goes through playEffect when its turn comes, so the EFFECTS switch is checked
// again at that moment.
void LumoAudio::playSequence(const std::string& first, const std::string& second) {
    int id = playEffect(first, false);
    eng::Node* scene = runningScene();
    if (!scene) return;
    scene->runAction(eng::act::sequence(eng::act::delay(getDuration(id)),
                                        eng::act::call([second] { playEffect(second, false); })));
}

void LumoAudio::stop(int id) {
    eng::audio().stop(id);
    forget(id);
}

void LumoAudio::pause(int id) { eng::audio().pause(id); }
void LumoAudio::resume(int id) { eng::audio().resume(id); }

void LumoAudio::stopAllEffects() {
    std::vector<int> ids;
    // The list is emptied before the first stop, so a forget call made while stopping cannot
    // change the vector this loop walks.
    ids.swap(_EffectsID);
    for (int id : ids) eng::audio().stop(id);
}

void LumoAudio::pauseAllEffects() {
    for (int id : _EffectsID) eng::audio().pause(id);
}

void LumoAudio::resumeAllEffects() {
    for (int id : _EffectsID) eng::audio().resume(id);
}

std::vector<int> LumoAudio::pausePlayingEffects() {
    std::vector<int> paused;
    for (int id : _EffectsID) {
        if (!eng::audio().isPlaying(id)) continue;
        eng::audio().pause(id);
        paused.push_back(id);
    }
    return paused;
}

void LumoAudio::removeEffect(int id) { forget(id); }
float LumoAudio::getDuration(int id) { return eng::audio().getDuration(id); }
void LumoAudio::preloadEffect(const std::string& name) { eng::audio().preload(name + ".ogg"); }
void LumoAudio::unloadEffect(const std::string& name) { eng::audio().uncache(name + ".ogg"); }

// Moves the volume in equal steps 0.06 s apart. From 1.0 to 0.5 in 0.3 s makes 5 steps of 0.1. The
// step size is fixed at the start, while each step reads the current volume to choose its
// direction.
void LumoAudio::setVolume(int id, float duration, float target) {
    if (_volumeRunning) return;  // one ramp at a time; later requests are dropped
    eng::Node* scene = runningScene();
    if (!scene) return;
    _volumeRunning = true;
    int steps = static_cast<int>(duration / 0.06f);
    float stepSize = steps > 0 ? std::fabs(eng::audio().getVolume(id) - target) / steps : 0.0f;
    auto oneStep = [id, stepSize, target] {
        float v = eng::audio().getVolume(id);
        float next = v > target ? v - stepSize : v < target ? v + stepSize : target;
        eng::audio().setVolume(id, std::clamp(next, 0.0f, 1.0f));
    };
    if (steps > 0) {
        scene->runAction(eng::act::repeat(
            eng::act::sequence(eng::act::delay(0.06f), eng::act::call(oneStep)), static_cast<unsigned>(steps)));
    }
    // The flag is released by an action of its own after the full duration, separate from the
    // steps.
    scene->runAction(eng::act::sequence(eng::act::delay(duration), eng::act::call([] { _volumeRunning = false; })));
}

void LumoAudio::setMusicVolume(float duration, float target) {
    if (!isBackgroundMusicPlaying()) return;
    setVolume(_BGMID, duration, target);
}

void LumoAudio::setAutoLanguage(bool on) { _autoLanguage = on; }

// Resets the bookkeeping alone: sounds already playing go on, and the stored switches keep their
// values.
void LumoAudio::resetForTests() {
    _BGMID = -1;
    _EffectsID.clear();
    _autoLanguage = true;
    _volumeRunning = false;
}
