#pragma once
// An audio player that plays nothing and remembers everything: each call with its file, id and
// volume, and sounds that "play" for a set length on a clock advanced by hand, so finish
// callbacks fire on virtual time.
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "engine/Audio.h"

namespace eng {

struct AudioCall {
    std::string op;    // "play", "stop", "pause", "resume", "setVolume", "stopAll", "pauseAll",
                       // "resumeAll", "preload", "uncache", "setFinishCallback"
    std::string file;  // empty for calls by id
    int id = kInvalidAudioId;
    float volume = 0;
    bool loop = false;
    bool stream = false;
    double time = 0;   // the recorder's clock when the call was made
};

class RecordingAudio : public AudioBackend {
public:
    /// Length of a file's sound (otherwise the default, 1 s).
    void setDuration(const std::string& file, float seconds) { durations_[file] = seconds; }
    void setDefaultDuration(float seconds) { defaultDuration_ = seconds; }
    /// Plays of this file fail (return kInvalidAudioId), as for a missing asset.
    void setUnplayable(const std::string& file) { unplayable_[file] = true; }

    /// Moves the clock: sounds that are not paused run down, and those that end are queued for
    /// their finish callbacks, which pump() delivers.
    void advance(double seconds);
    double now() const { return now_; }

    const std::vector<AudioCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    /// Files passed to play, in order.
    std::vector<std::string> playedFiles() const;
    size_t playCount(const std::string& file) const;
    /// Ids of sounds still playing or paused.
    std::vector<int> liveIds() const;
    const std::string* fileOf(int id) const;

    // AudioBackend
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
    void setFinishCallback(int id, std::function<void(int, const std::string&)> cb) override;
    void pump() override;

private:
    struct Sound {
        std::string file;
        float volume = 1;
        float duration = 1;
        double remaining = 1;
        bool loop = false, stream = false, paused = false;
        std::function<void(int, const std::string&)> onFinish;
    };
    struct Finished {
        int id;
        std::string file;
        std::function<void(int, const std::string&)> onFinish;
    };
    void record(const char* op, int id, const std::string& file = {}, float volume = 0);

    std::map<int, Sound> sounds_;
    std::vector<Finished> finished_;
    std::vector<AudioCall> calls_;
    std::map<std::string, float> durations_;
    std::map<std::string, bool> unplayable_;
    float defaultDuration_ = 1;
    double now_ = 0;
    int nextId_ = 1;
};

}  // namespace eng
