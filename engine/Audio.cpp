/*
 * Gives the process one audio player that can always be called. A single static pointer holds the
 * installed backend, and a silent object answers whenever that pointer is null, so callers need no
 * null check.
 */
#include "engine/Audio.h"

namespace eng {
namespace {

// Answers every call and plays nothing: no sound ever starts, so no id ever finishes.
class SilentAudio final : public AudioBackend {
public:
    int play(const std::string&, bool, float, bool) override { return kInvalidAudioId; }
    void stop(int) override {}
    void pause(int) override {}
    void resume(int) override {}
    void setVolume(int, float) override {}
    float getVolume(int) override { return 1; }
    bool isPlaying(int) override { return false; }
    void stopAll() override {}
    void pauseAll() override {}
    void resumeAll() override {}
    void preload(const std::string&) override {}
    void uncache(const std::string&) override {}
    float getDuration(int) override { return -1; }
    void setFinishCallback(int, std::function<void(int, const std::string&)>) override {}
    void pump() override {}
};

// Returns a reference to the pointer itself so that setAudioBackend can assign through it.
AudioBackend*& installed() {
    static AudioBackend* backend = nullptr;
    return backend;
}

}  // namespace

// The reference is to the backend installed at this moment; one kept across setAudioBackend still
// names the previous player.
AudioBackend& audio() {
    static SilentAudio silent;
    AudioBackend* b = installed();
    return b ? *b : silent;
}

void setAudioBackend(AudioBackend* backend) { installed() = backend; }

}  // namespace eng
