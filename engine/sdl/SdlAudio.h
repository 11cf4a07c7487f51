#pragma once
// The audio player on SDL_mixer: effects are decoded chunks played on mixer channels, the one
// music stream is a Mix_Music. Finished sounds are noticed by polling in pump() on the main
// thread, so no callback ever runs on the mixer's thread.
#include <SDL_mixer.h>

#include <map>
#include <set>
#include <string>
#include <vector>
#include "engine/Audio.h"

namespace eng::sdl {

class SdlAudio final : public AudioBackend {
public:
    /// Opens the audio device (44.1 kHz stereo); without one, SDL's dummy driver, so sounds
    /// still take their time and finish. Only when that fails too does every play return
    /// kInvalidAudioId.
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    bool isOpen() const { return open_; }

    int play(const std::string& file, bool loop, float volume, bool stream) override;
    void stop(int id) override;
    void pause(int id) override;
    void resume(int id) override;
    void setVolume(int id, float volume) override;
    float getVolume(int id) override;
    bool isPlaying(int id) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;
    void preload(const std::string& file) override;
    void uncache(const std::string& file) override;
    float getDuration(int id) override;
    void setFinishCallback(int id, std::function<void(int id, const std::string& file)> cb) override;
    void pump() override;

private:
    struct Sound {
        std::string file;
        int channel = -1;  // effects; -1 for the music stream
        float volume = 1;
        float duration = -1;
        bool paused = false;
        std::function<void(int, const std::string&)> onFinish;
    };
    bool openDevice();
    Mix_Chunk* chunk(const std::string& file);
    bool hasEnded(const Sound& s) const;
    void noteEnded(std::map<int, Sound>::iterator it);
    void halt(const Sound& s);
    void applyVolume(const Sound& s);

    bool open_ = false;
    int frequency_ = 0, channels_ = 0, bytesPerSample_ = 0;
    std::map<std::string, Mix_Chunk*> chunks_;  // by resource name
    Mix_Music* music_ = nullptr;
    int musicId_ = kInvalidAudioId;
    std::map<int, Sound> sounds_;  // playing or paused
    struct Ended {
        int id;
        std::string file;
        std::function<void(int, const std::string&)> onFinish;
    };
    std::vector<Ended> ended_;  // ended by themselves; callbacks not yet delivered
    std::set<std::string> reported_;
    int nextId_ = 0;
};

}  // namespace eng::sdl
