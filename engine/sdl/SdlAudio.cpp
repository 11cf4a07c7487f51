/*
 * Plays effects on mixer channels and one music stream, and tracks both in sounds_ under ids that
 * are not reused. A channel of -1 marks the music, and the methods choose the mixer call by it.
 * Sounds that end by themselves pass through noteEnded into ended_, and pump() delivers their
 * callbacks. Sounds that are stopped are simply erased, so their callbacks do not run.
 */
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace eng::sdl {
namespace {

// The number of effects that can sound at once; play() refuses one more.
constexpr int kChannels = 32;

// Maps 0 to 1 onto the mixer's 0 to 128, so 0.5 becomes 64; values outside the range are clamped.
int mixVolume(float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

SdlAudio::SdlAudio() {
    if (openDevice()) return;
    // No sound card: the dummy driver keeps time, so sounds still end and call back, unheard.
    log("audio: falling back to the silent dummy driver");
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);  // over $SDL_AUDIODRIVER
    if (!openDevice()) log("audio: no audio at all; sounds are skipped");
}

// Undoes its own steps on failure, so the constructor can call it a second time with another
// driver.
bool SdlAudio::openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no audio device (%s)", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: cannot open the mixer (%s)", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Uint16 format = 0;
    // The device may have opened with other values than those asked for, and play() needs the real
    // ones to work out durations.
    Mix_QuerySpec(&frequency_, &format, &channels_);
    bytesPerSample_ = SDL_AUDIO_BITSIZE(format) / 8;
    Mix_AllocateChannels(kChannels);
    open_ = true;
    return true;
}

// Playback is halted before the music and chunks are freed, and the device closes after that. If
// it never opened, openDevice has already cleaned up.
SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [name, c] : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The returned chunk belongs to chunks_. A failed load is not cached, so a later call tries again,
// but reported_ keeps it to one log line per file.
Mix_Chunk* SdlAudio::chunk(const std::string& file) {
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    const std::string path = fullPath(file);
    Mix_Chunk* c = fileExists(path) ? Mix_LoadWAV(path.c_str()) : nullptr;
    if (!c) {
        if (reported_.insert(file).second)
            log("audio: cannot load '%s': %s", file.c_str(), fileExists(path) ? Mix_GetError() : "no such file");
        return nullptr;
    }
    chunks_[file] = c;
    return c;
}

int SdlAudio::play(const std::string& file, bool loop, float volume, bool stream) {
    if (!open_) return kInvalidAudioId;
    Sound s;
    s.file = file;
    s.volume = std::clamp(volume, 0.0f, 1.0f);
    if (stream) {
        // Loaded before the current music is touched, so a file that cannot be opened leaves that
        // music playing.
        Mix_Music* m = Mix_LoadMUS(fullPath(file).c_str());
        if (!m) {
            if (reported_.insert(file).second) log("audio: cannot open music '%s': %s", file.c_str(), Mix_GetError());
            return kInvalidAudioId;
        }
        // The replaced music counts as stopped, so its finish callback does not run.
        if (musicId_ != kInvalidAudioId) stop(musicId_);
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        music_ = m;
        s.duration = float(Mix_MusicDuration(m));
        // The loop argument is a play count for music but a repeat count for effects, hence 1 here
        // and 0 below for a single pass; -1 repeats forever in both.
        if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
            log("audio: cannot play music '%s': %s", file.c_str(), Mix_GetError());
            return kInvalidAudioId;
        }
        musicId_ = nextId_++;
        applyVolume(s);
        sounds_[musicId_] = std::move(s);
        return musicId_;
    }
    Mix_Chunk* c = chunk(file);
    if (!c) return kInvalidAudioId;
    const int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) {
        log("audio: no free channel for '%s'", file.c_str());
        return kInvalidAudioId;
    }
    // The mixer hands out only idle channels: a sound still listed on this one ended by itself.
    for (auto it = sounds_.begin(); it != sounds_.end();) {
        auto next = std::next(it);
        // Without this the old id would report the state of the new sound on its channel. The
        // callback waits in ended_ for pump().
        if (it->second.channel == channel) noteEnded(it);
        it = next;
    }
    s.channel = channel;
    const int frameBytes = channels_ * bytesPerSample_;
    // Length in bytes over bytes per second: 176400 bytes of 16-bit stereo at 44100 Hz is 176400 /
    // 4 / 44100 = 1 s. For a looping sound this is one pass.
    if (frequency_ > 0 && frameBytes > 0) s.duration = float(c->alen) / float(frameBytes) / float(frequency_);
    const int id = nextId_++;
    applyVolume(s);
    sounds_[id] = std::move(s);
    return id;
}

void SdlAudio::applyVolume(const Sound& s) {
    if (s.channel < 0) Mix_VolumeMusic(mixVolume(s.volume));
    else Mix_Volume(s.channel, mixVolume(s.volume));
}

void SdlAudio::halt(const Sound& s) {
    if (s.channel < 0) Mix_HaltMusic();
    else Mix_HaltChannel(s.channel);
}

// Unknown or finished ids are ignored, so a stale id does no harm to a newer sound on the same
// channel.
void SdlAudio::stop(int id) {
    auto it = sounds_.find(id);
    if (it == sounds_.end()) return;
    halt(it->second);
    if (id == musicId_) musicId_ = kInvalidAudioId;
    sounds_.erase(it);
}

void SdlAudio::pause(int id) {
    auto it = sounds_.find(id);
    if (it == sounds_.end() || it->second.paused) return;
    if (it->second.channel < 0) Mix_PauseMusic();
    else Mix_Pause(it->second.channel);
    it->second.paused = true;
}

void SdlAudio::resume(int id) {
    auto it = sounds_.find(id);
    if (it == sounds_.end() || !it->second.paused) return;
    if (it->second.channel < 0) Mix_ResumeMusic();
    else Mix_Resume(it->second.channel);
    it->second.paused = false;
}

void SdlAudio::setVolume(int id, float volume) {
    auto it = sounds_.find(id);
    if (it == sounds_.end()) return;
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    applyVolume(it->second);
}

float SdlAudio::getVolume(int id) {
    auto it = sounds_.find(id);
    return it == sounds_.end() ? 1.0f : it->second.volume;
}

bool SdlAudio::hasEnded(const Sound& s) const {
    // A paused sound still counts as playing for the mixer.
    return s.channel < 0 ? Mix_PlayingMusic() == 0 : Mix_Playing(s.channel) == 0;
}

// The mixer reports a paused sound as playing, so the paused flag is checked as well.
bool SdlAudio::isPlaying(int id) {
    auto it = sounds_.find(id);
    return it != sounds_.end() && !it->second.paused && !hasEnded(it->second);
}

// Drops the sounds without callbacks, though those already waiting in ended_ are still delivered
// by the next pump().
void SdlAudio::stopAll() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    sounds_.clear();
    musicId_ = kInvalidAudioId;
}

void SdlAudio::pauseAll() {
    for (auto& [id, s] : sounds_) {
        if (s.paused) continue;
        if (s.channel < 0) Mix_PauseMusic();
        else Mix_Pause(s.channel);
        s.paused = true;
    }
}

// Resumes every paused sound, including those paused one at a time through pause().
void SdlAudio::resumeAll() {
    for (auto& [id, s] : sounds_) {
        if (!s.paused) continue;
        if (s.channel < 0) Mix_ResumeMusic();
        else Mix_Resume(s.channel);
        s.paused = false;
    }
}

void SdlAudio::preload(const std::string& file) {
    if (open_) chunk(file);
}

void SdlAudio::uncache(const std::string& file) {
    auto c = chunks_.find(file);
    if (c == chunks_.end()) return;
    // Freeing a chunk halts its channels; those sounds are stopped, not finished.
    for (auto it = sounds_.begin(); it != sounds_.end();) {
        // Erased before the chunk is freed; otherwise pump() would find the halted channel idle
        // and report the sound as finished. Music is left alone, as it does not use the chunk.
        if (it->second.channel >= 0 && it->second.file == file) it = sounds_.erase(it);
        else ++it;
    }
    Mix_FreeChunk(c->second);
    chunks_.erase(c);
}

float SdlAudio::getDuration(int id) {
    auto it = sounds_.find(id);
    return it == sounds_.end() ? -1.0f : it->second.duration;
}

void SdlAudio::setFinishCallback(int id, std::function<void(int, const std::string&)> cb) {
    auto it = sounds_.find(id);
    if (it != sounds_.end()) it->second.onFinish = std::move(cb);
}

// Moves the file and callback out, then erases the entry, so the iterator is invalid afterwards.
// Callers take the next one first.
void SdlAudio::noteEnded(std::map<int, Sound>::iterator it) {
    if (it->first == musicId_) musicId_ = kInvalidAudioId;
    ended_.push_back({it->first, std::move(it->second.file), std::move(it->second.onFinish)});
    sounds_.erase(it);
}

void SdlAudio::pump() {
    for (auto it = sounds_.begin(); it != sounds_.end();) {
        auto next = std::next(it);
        if (hasEnded(it->second)) noteEnded(it);
        it = next;
    }
    // Callbacks may play or stop sounds; they run after the bookkeeping above is done.
    std::vector<Ended> due;
    // A callback that plays a sound can add to ended_ through noteEnded. Walking a separate list
    // keeps this loop valid, and the new entries wait for the next pump().
    due.swap(ended_);
    for (Ended& e : due)
        if (e.onFinish) e.onFinish(e.id, e.file);
}

}  // namespace eng::sdl
