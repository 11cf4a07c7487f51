/*
 * Imitates playback with a log of the calls made and a map of live sounds. A sound enters the map
 * in play, runs down in advance, moves to a queue when its time is up, and has its callback run by
 * pump, so advancing without pumping delivers nothing. Stopping a live sound, or replacing a
 * stream, erases it without a callback. Control calls are logged even for an unknown id, on which
 * they otherwise have no effect.
 */
#include "engine/headless/RecordingAudio.h"

namespace eng {

void RecordingAudio::record(const char* op, int id, const std::string& file, float volume) {
    AudioCall c;
    c.op = op;
    c.id = id;
    c.file = file;
    c.volume = volume;
    c.time = now_;
    calls_.push_back(std::move(c));
}

void RecordingAudio::advance(double seconds) {
    if (!(seconds > 0)) return;
    now_ += seconds;
    for (auto it = sounds_.begin(); it != sounds_.end();) {
        Sound& s = it->second;
        if (!s.paused && !s.loop) s.remaining -= seconds;  // a looping sound never ends by itself
        // Repeated subtraction of a step such as 1/60 can leave a tiny remainder where zero is
        // expected; the tolerance keeps that from stretching a sound by one more frame.
        if (s.paused || s.loop || s.remaining > 1e-9) {
            ++it;
            continue;
        }
        // `s` refers into the map, so its contents must be taken out before the erase below.
        finished_.push_back({it->first, s.file, std::move(s.onFinish)});
        it = sounds_.erase(it);
    }
}

std::vector<std::string> RecordingAudio::playedFiles() const {
    std::vector<std::string> out;
    for (const AudioCall& c : calls_) {
        if (c.op == "play") out.push_back(c.file);
    }
    return out;
}

size_t RecordingAudio::playCount(const std::string& file) const {
    size_t n = 0;
    for (const AudioCall& c : calls_) n += (c.op == "play" && c.file == file) ? 1 : 0;
    return n;
}

std::vector<int> RecordingAudio::liveIds() const {
    std::vector<int> out;
    for (const auto& [id, s] : sounds_) out.push_back(id);
    return out;
}

// The pointer leads into the live sound and dies with it; a sound that has ended gives null even
// before pump has run.
const std::string* RecordingAudio::fileOf(int id) const {
    auto it = sounds_.find(id);
    return it == sounds_.end() ? nullptr : &it->second.file;
}

int RecordingAudio::play(const std::string& file, bool loop, float volume, bool stream) {
    bool fails = file.empty() || unplayable_.count(file) != 0;
    // Ids count upwards and are not reused, so an old id cannot reach a newer sound. A failed play
    // uses up no id but is still logged, and therefore counts in playCount and playedFiles.
    int id = fails ? kInvalidAudioId : nextId_++;
    record("play", id, file, volume);
    // record takes no loop or stream flag, so they are filled in on the entry it has just
    // appended.
    calls_.back().loop = loop;
    calls_.back().stream = stream;
    if (fails) return kInvalidAudioId;
    if (stream) {
        // One stream at a time: a new one replaces the old without a finish callback.
        for (auto it = sounds_.begin(); it != sounds_.end();) {
            it = it->second.stream ? sounds_.erase(it) : std::next(it);
        }
    }
    Sound s;
    s.file = file;
    s.volume = volume;
    // The length is fixed when the sound starts; a later setDuration affects only later plays.
    auto d = durations_.find(file);
    s.duration = d != durations_.end() ? d->second : defaultDuration_;
    s.remaining = s.duration;
    s.loop = loop;
    s.stream = stream;
    sounds_[id] = std::move(s);
    return id;
}

void RecordingAudio::stop(int id) {
    record("stop", id);
    sounds_.erase(id);
}

void RecordingAudio::pause(int id) {
    record("pause", id);
    if (auto it = sounds_.find(id); it != sounds_.end()) it->second.paused = true;
}

void RecordingAudio::resume(int id) {
    record("resume", id);
    if (auto it = sounds_.find(id); it != sounds_.end()) it->second.paused = false;
}

void RecordingAudio::setVolume(int id, float volume) {
    record("setVolume", id, {}, volume);
    if (auto it = sounds_.find(id); it != sounds_.end()) it->second.volume = volume;
}

float RecordingAudio::getVolume(int id) {
    auto it = sounds_.find(id);
    return it == sounds_.end() ? 1 : it->second.volume;
}

// False for a paused sound, although liveIds still lists it.
bool RecordingAudio::isPlaying(int id) {
    auto it = sounds_.find(id);
    return it != sounds_.end() && !it->second.paused;
}

void RecordingAudio::stopAll() {
    record("stopAll", kInvalidAudioId);
    sounds_.clear();
}

void RecordingAudio::pauseAll() {
    record("pauseAll", kInvalidAudioId);
    for (auto& [id, s] : sounds_) s.paused = true;
}

void RecordingAudio::resumeAll() {
    record("resumeAll", kInvalidAudioId);
    for (auto& [id, s] : sounds_) s.paused = false;
}

void RecordingAudio::preload(const std::string& file) { record("preload", kInvalidAudioId, file); }
void RecordingAudio::uncache(const std::string& file) { record("uncache", kInvalidAudioId, file); }

float RecordingAudio::getDuration(int id) {
    auto it = sounds_.find(id);
    return it == sounds_.end() ? -1 : it->second.duration;
}

void RecordingAudio::setFinishCallback(int id, std::function<void(int, const std::string&)> cb) {
    record("setFinishCallback", id);
    if (auto it = sounds_.find(id); it != sounds_.end()) {
        it->second.onFinish = std::move(cb);
        return;
    }
    // Ended in this frame before the caller got round to asking: still deliver it.
    for (Finished& f : finished_) {
        if (f.id == id) f.onFinish = std::move(cb);
    }
}

void RecordingAudio::pump() {
    // Callbacks may start new sounds; deliver from a copy.
    std::vector<Finished> ready;
    // The swap empties the queue before any callback runs, so each finish is delivered once and
    // whatever is queued meanwhile waits for the next pump.
    ready.swap(finished_);
    for (Finished& f : ready) {
        if (f.onFinish) f.onFinish(f.id, f.file);
    }
}

}  // namespace eng
