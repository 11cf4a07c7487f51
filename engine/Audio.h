#pragma once
// The audio player behind the game's sound manager. Names are resource names with extension
// ("sfx/touch.ogg"). The SDL backend plays them with SDL_mixer; tests use a recording fake.
#include <functional>
#include <string>

namespace eng {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Music: one stream at a time.
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() = 0;
    virtual void setMusicVolume(float volume) = 0;  // 0..1
    // Effects: each play returns an id (> 0), or -1 when the file could not be played.
    virtual int playEffect(const std::string& file, bool loop, float volume) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void pauseEffect(int id) = 0;
    virtual void resumeEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;  // 0..1
    virtual void preload(const std::string& file) = 0;
    virtual void uncache(const std::string& file) = 0;
    /// Length in seconds, or -1 when unknown.
    virtual float duration(const std::string& file) = 0;
    /// Called once when effect id ends by itself (not when stopped); delivered on the main thread
    /// from the frame loop (see pump()).
    virtual void setFinishCallback(int id, std::function<void(int id)> cb) = 0;
    /// Runs pending finish callbacks; the director calls it once a frame.
    virtual void pump() = 0;
};

/// The process-wide player. Until a backend is installed a silent one answers.
AudioBackend& audio();
void setAudioBackend(AudioBackend* backend);  // not owned; null restores the silent one

}  // namespace eng
