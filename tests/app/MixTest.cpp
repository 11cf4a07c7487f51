// The mix as a player hears it: the game from launch through the menu's intro, a computer match
// with captures and pawns brought home, and its result, with every recorded sound call mixed
// offline from the built files at the levels the SDL backend plays them. No scene may reach full
// scale, and none may be so quiet that it passes by being silent. The figures are printed;
// TABULA_MIX_OUT=<folder> also writes each scene as a WAV file to listen to.
#include "tests/app/AppFixture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "game/CustomVar.h"
#include "game/SceneMenu.h"
#include "game/ScenePlayOff.h"
#include "engine/Menu.h"
#include "engine/SkeletonNode.h"
#include "game/kit/LumoGUI.h"
#include "tools/sound/Levels.h"
#include "tools/sound/Mixdown.h"

namespace {

namespace fs = std::filesystem;
using apptest::AppFixture;

struct Scene {
    const char* name;
    double from = 0, to = 0;  // seconds on the recorder's clock
};

class Mix : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Sounds end when their files do, so the game forgets them when the player would.
        const fs::path root = TABULA_ASSET_DIR;
        for (const auto& f : fs::recursive_directory_iterator(root / "sfx")) {
            if (f.path().extension() != ".ogg") continue;
            const std::string name = fs::relative(f.path(), root).generic_string();
            auto pcm = sound::readOgg(f.path().string());
            ASSERT_TRUE(pcm) << name;
            runner_.audio().setDuration(name, float(pcm->seconds()));
            sounds_[name] = std::make_unique<sound::Pcm>(std::move(*pcm));
        }
    }

    size_t playsBetween(const std::string& prefix, const Scene& s) {
        size_t n = 0;
        for (const eng::AudioCall& c : runner_.audio().calls())
            n += c.op == "play" && c.file.starts_with(prefix) && c.time >= s.from && c.time < s.to;
        return n;
    }

    std::map<std::string, std::unique_ptr<sound::Pcm>> sounds_;
};

TEST_F(Mix, NoSceneClipsAndEveryOneIsHeard) {
    CustomVar::saveOfflineName("Anna_1234");  // straight to a menu that answers taps
    Scene menu{"menu intro"}, match{"match"}, result{"result"};

    launch();
    runner_.advance(5.3 + 7.4 + 0.6);
    SceneMenu* m = layer<SceneMenu>();
    ASSERT_NE(m, nullptr);
    ASSERT_FALSE(m->frozen);
    for (eng::SkeletonNode* character : m->momon) {  // each character's voice over the theme
        const eng::Rect box = character->getBoundingBox();
        runner_.tap(box.origin + eng::Vec2(box.size.width / 2, box.size.height / 2));
        runner_.advance(1.5);
    }
    runner_.advance(8);  // the Play button's loop twice over the theme
    menu.to = runner_.audio().now();

    for (int s = 0; s < 4; ++s) CustomVar::typePlayer[s] = 2;
    runner_.runScene(ScenePlayOff::scene());
    ScenePlayOff* play = layer<ScenePlayOff>();
    ASSERT_NE(play, nullptr);
    match.from = runner_.audio().now();
    runner_.advance(30);
    ASSERT_TRUE(runUntil([play] { return !play->frozen; }, 10, 1.0 / 60));
    runner_.pressKey(eng::KeyCode::Back);  // pause, and resume a little later
    ASSERT_TRUE(runUntil([] { return LumoGUI::STATE == 1; }, 1));
    runner_.advance(1.5);
    runner_.pressKey(eng::KeyCode::Back);
    ASSERT_TRUE(runUntil([] { return LumoGUI::STATE == 3; }, 3 * 3600, 0.5)) << "the match has a winner";
    match.to = result.from = runner_.audio().now() - 0.5;
    runner_.advance(6);  // the applause, the winner's cheer, the theme
    runner_.pressKey(eng::KeyCode::Back);
    ASSERT_TRUE(runUntil([this] { return layer<SceneMenu>() != nullptr; }, 2));
    runner_.advance(3);
    result.to = runner_.audio().now();

    EXPECT_GT(playsBetween("sfx/toing.ogg", match), 0u) << "no capture: no pawn walked home";
    EXPECT_GT(playsBetween("sfx/monster_", match), 0u);
    size_t home = 0;
    for (int s = 1; s <= 4; ++s) home += playsBetween("sfx/monster_" + std::to_string(s) + "B", match);
    EXPECT_GT(home, 0u) << "no pawn came home";

    Scene scenes[] = {menu, match, result};
    std::vector<sound::LevelMeter> meters;
    for (size_t i = 0; i < 3; ++i) meters.emplace_back(sound::Mixdown::kRate, sound::Mixdown::kChannels);
    const char* out = std::getenv("TABULA_MIX_OUT");
    std::vector<std::vector<short>> wavs(out ? 3 : 0);
    sound::Mixdown mixdown([this](const std::string& file) -> const sound::Pcm* {
        auto it = sounds_.find(file);
        return it == sounds_.end() ? nullptr : it->second.get();
    });
    std::vector<float> piece;
    mixdown.render(runner_.audio().calls(), result.to, [&](size_t first, const short* s, size_t frames) {
        for (size_t i = 0; i < 3; ++i) {
            const auto frameAt = [](double t) { return size_t(std::llround(t * sound::Mixdown::kRate)); };
            const size_t begin = std::max(first, frameAt(scenes[i].from));
            const size_t end = std::min(first + frames, frameAt(scenes[i].to));
            if (begin >= end) continue;
            const short* from = s + (begin - first) * sound::Mixdown::kChannels;
            const short* to = s + (end - first) * sound::Mixdown::kChannels;
            piece.assign(from, to);
            for (float& x : piece) x /= 32768.0f;
            meters[i].feed(piece.data(), end - begin);
            if (out) wavs[i].insert(wavs[i].end(), from, to);
        }
    });

    std::printf("%-12s %8s %8s %10s %8s\n", "scene", "seconds", "clipped", "peak dBFS", "LUFS");
    for (size_t i = 0; i < 3; ++i) {
        const sound::Levels l = meters[i].result();
        std::printf("%-12s %8.1f %8zu %10.2f %8.1f\n", scenes[i].name, l.seconds, l.clipped, sound::toDb(l.peak),
                    l.loudness);
        EXPECT_EQ(l.clipped, 0u) << scenes[i].name << ": samples at full scale";
        // A decibel to spare: the real mixer starts sounds on its own buffer boundaries.
        EXPECT_LT(sound::toDb(l.peak), -1.0) << scenes[i].name;
        EXPECT_GT(l.loudness, -30.0) << scenes[i].name << ": hardly heard";
        if (out) sound::writeWav(std::string(out) + "/" + scenes[i].name + ".wav", wavs[i], sound::Mixdown::kRate, 2);
    }
}

}  // namespace
