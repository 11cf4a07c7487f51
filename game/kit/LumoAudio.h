#pragma once
// The game's sound front end: background music, effects and spoken voices through the engine's
// audio player, under the player's stored "MUSIC" and "EFFECTS" switches.
#include <string>
#include <vector>

class LumoAudio {
public:
    LumoAudio() = delete;

    static bool isMusicEnabled();
    static bool isEffectsEnabled();
    static void setMusicEnabled(bool on);
    static void setEffectsEnabled(bool on);

    static void playBackgroundMusic(const std::string& name, bool loop);
    static void playMainTheme();
    static void playGameTheme(int number);
    static void playGameTheme(int low, int high);
    static bool isBackgroundMusicPlaying();
    static void stopBackgroundMusic();
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();

    /// Plays name + ".ogg"; falls back to the current language's voice when no such file exists.
    static int playEffect(const std::string& name, bool loop = false);
    static int playVoice(const std::string& name);
    static void playSequence(const std::string& first, const std::string& second);
    static void stop(int id);
    static void pause(int id);
    static void resume(int id);
    static void stopAllEffects();
    static void pauseAllEffects();
    static void resumeAllEffects();
    /// Pauses the tracked effects that are playing now and returns their ids; those already
    /// paused (under a pause dialog) are left out, so resuming the ids wakes only these.
    static std::vector<int> pausePlayingEffects();
    static void removeEffect(int id);
    static float getDuration(int id);
    static void preloadEffect(const std::string& name);
    static void unloadEffect(const std::string& name);
    static void setVolume(int id, float duration, float target);
    static void setMusicVolume(float duration, float target);
    static void setAutoLanguage(bool on);

    /// Puts every member back to its initial value (tests).
    static void resetForTests();

    static int _BGMID;
    static std::vector<int> _EffectsID;
    static bool _autoLanguage;
    static bool _volumeRunning;

private:
    static int track(int id);
};
