#pragma once
// Runs the engine without a window: a fixed 1/60 s step on a virtual clock, input injected in
// design coordinates, and the scene graph and draw list readable as text.
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "engine/DrawList.h"
#include "engine/Geometry.h"
#include "engine/Input.h"
#include "engine/headless/HeadlessTextures.h"
#include "engine/headless/RecordingAudio.h"

namespace eng {

class Director;
class Node;
class Scene;

struct HeadlessOptions {
    int windowWidth = 1366, windowHeight = 768;
    float frameStep = 1.0f / 60;
    /// Installs the recording audio player and the header-only textures while the runner lives.
    bool installBackends = true;
};

class HeadlessRunner {
public:
    /// Resets the director and the frame and texture caches, then applies the options.
    explicit HeadlessRunner(const HeadlessOptions& options = {});
    /// Resets the director again and uninstalls the backends it installed.
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    Director& director() const;
    Scene* scene() const;
    void runScene(std::unique_ptr<Scene> scene);
    void setWindowSize(int width, int height);

    /// Ticks whole frames covering `seconds` of virtual time (rounded to the nearest frame).
    void advance(double seconds);
    void stepFrames(int frames);
    /// Virtual seconds run by this runner.
    double now() const { return double(frames_) * step_; }

    // Input, in design coordinates; a tap is down and up on the same frame.
    void touchDown(Vec2 p, int id = 0);
    void touchMove(Vec2 p, int id = 0);
    void touchUp(Vec2 p, int id = 0);
    void tap(Vec2 p, int id = 0);
    /// Down at `from`, `steps` moves ending at `to` (one frame apart), up at `to`.
    void drag(Vec2 from, Vec2 to, int steps = 5, int id = 0);
    /// Down and up as the listeners get them (Back is Back, Escape is Escape).
    void pressKey(KeyCode code);
    /// Down and up as the desktop keyboard sends them (Input::keyboardKey: Escape is Back...).
    void pressKeyboardKey(KeyCode code);
    void typeText(const std::string& utf8);

    // Finding nodes in the running scene, depth first in draw order.
    Node* findByName(const std::string& name) const;
    Node* findByTag(int tag) const;
    Node* findIf(const std::function<bool(const Node&)>& pred) const;
    std::vector<Node*> findAll(const std::function<bool(const Node&)>& pred) const;
    template <class T>
    T* findType() const {
        return dynamic_cast<T*>(findIf([](const Node& n) { return dynamic_cast<const T*>(&n) != nullptr; }));
    }

    DrawList drawList() const;
    /// One line per draw command.
    std::string dumpDrawList() const;
    /// One line per node, indented by depth.
    std::string dumpTree() const;

    RecordingAudio& audio() { return audio_; }
    HeadlessTextures& textures() { return textures_; }

private:
    RecordingAudio audio_;
    HeadlessTextures textures_;
    bool installed_ = false;
    double step_ = 1.0 / 60;
    uint64_t frames_ = 0;
};

/// The node tree below `root` as text (what dumpTree prints).
std::string describeTree(const Node& root);
/// A draw list as text (what dumpDrawList prints).
std::string describeDrawList(const DrawList& list);

}  // namespace eng
