#pragma once
// The audio player behind the game's sound manager, in the style of an id-based audio engine:
// every sound, music included, is played by file and controlled by the id it returns.
// Names are resource names with extension ("sfx/touch.ogg"). The SDL backend plays them with
// SDL_mixer (music streamed); tests use a recording fake.
#include <functional>
#include <string>

namespace eng {

inline constexpr int kInvalidAudioId = -1;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Plays a file; stream = true for long music (one streamed sound at a time; a new stream
    /// replaces the old). Returns an id (>= 0), or kInvalidAudioId when it could not be played.
    virtual int play(const std::string& file, bool loop, float volume, bool stream) = 0;
    // Per-sound control; an unknown or invalid id (-1) is ignored.
    virtual void stop(int id) = 0;
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    virtual void setVolume(int id, float volume) = 0;  // 0..1
    virtual float getVolume(int id) = 0;               // 1 for an unknown id
    virtual bool isPlaying(int id) = 0;                // false when paused, stopped or finished
    virtual void stopAll() = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    virtual void preload(const std::string& file) = 0;
    virtual void uncache(const std::string& file) = 0;
    /// Length in seconds of a playing sound, or -1 when unknown (also for id -1).
    virtual float getDuration(int id) = 0;
    /// Called once when the sound ends by itself (not when stopped), on the main thread
    /// from pump().
    virtual void setFinishCallback(int id, std::function<void(int id, const std::string& file)> cb) = 0;
    /// Delivers pending finish callbacks; called once a frame on the main thread.
    virtual void pump() = 0;
};

/// The process-wide player. Until a backend is installed a silent one answers.
AudioBackend& audio();
void setAudioBackend(AudioBackend* backend);  // not owned; null restores the silent one

}  // namespace eng
