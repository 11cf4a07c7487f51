#pragma once
// A person going through the real lobby of one device over the desktop LAN service, headless: the
// play-mode dialog to create or find and join a room, then the waiting room until the match
// starts. The virtual clock keeps pace with the real one here, since the service works in real
// time.
#include <filesystem>
#include <functional>
#include <string>

namespace eng {
class HeadlessRunner;
class Scene;
}  // namespace eng

namespace lobby {

constexpr float kFrame = 1.0f / 30;

/// What the application sets up before its first scene: the data folder, a store of its own in a
/// temporary folder (returned, for removal), the texture packs, the design size, the listener of
/// the service and the player's name.
std::filesystem::path setUpDevice(eng::HeadlessRunner& runner, const std::string& name);

class Steps {
public:
    /// `inMatch` tells when the running scene is the match; `everyFrame` runs after each frame.
    Steps(eng::HeadlessRunner& runner, std::function<bool()> inMatch, std::function<void()> everyFrame = {});

    /// One frame, then as long again of real time.
    void frame();
    void wait(float seconds);
    /// Frames until `done` holds (true) or `seconds` pass (false, "FAIL <stage>" printed).
    bool waitFor(const char* stage, const std::function<bool()>& done, float seconds = 40);

    /// Creates the room and presses Go once `players` devices are seated and ready.
    bool createAndStart(const std::string& room, int players);
    /// Finds the room by name, joins it and waits until the master starts the match.
    bool findAndJoin(const std::string& room);

    /// Stays `seconds`, so that the last messages leave, then closes the service and removes the
    /// device's folder made by setUpDevice.
    void finish(const std::filesystem::path& folder, float seconds = 1);

    template <class T>
    T* layer() const;

private:
    eng::HeadlessRunner& runner_;
    std::function<bool()> inMatch_;
    std::function<void()> everyFrame_;
};

}  // namespace lobby
