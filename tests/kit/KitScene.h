#pragma once
// The smallest scene that follows the kit's life cycle: one scene button, and each standard
// dialog opened and closed through LumoGUI::STATE as the game's scenes do it.
#include <memory>
#include <string>
#include <vector>

#include "game/kit/LumoGUI.h"
#include "game/kit/LumoScene.h"

namespace eng {
class Menu;
class MenuItem;
class Scene;
}  // namespace eng

namespace kit_test {

/// The scene's numbers for its dialogs (the values LumoGUI::STATE takes while one is open).
enum Dialog : int { kSettings = 1, kInfo, kExit, kSelects, kPause, kReplay, kResult, kRolls };
inline constexpr int kDialogs[] = {kSettings, kInfo, kExit, kSelects, kPause, kReplay, kResult, kRolls};
/// The dialog's node name ("settings", ...); null for a number that is no dialog.
const char* dialogName(int dialog);

class KitScene : public LumoScene {
public:
    static std::unique_ptr<KitScene> create();
    /// An engine scene holding a new KitScene; `layer` receives it.
    static std::unique_ptr<eng::Scene> scene(KitScene** layer);
    bool init() override;

    /// The opening protocol for one dialog; false when refused.
    bool open(int dialog);
    /// The close handler: closes the dialog that STATE names.
    void close();
    void onKey(eng::KeyCode key);
    /// Leaves for a fresh KitScene, as a scene's closing does.
    void afterClosing() override;

    eng::Menu* menu = nullptr;        // the scene's own buttons
    eng::MenuItem* button = nullptr;  // one scene button, at (100, 100)
    int sceneTaps = 0;
    std::vector<std::string> fired;   // dialog buttons that fired, by role
    bool pauseRestricted = false;
    int resultWinner = 0;
    bool resultOnline = false;
    /// What the chart of the rolls shows: seats 0 and 2, no rolls yet, unless a test says otherwise.
    RollsView rollsView{.names = {"Ana", "", "Budi", ""}, .shown = {true, false, true, false}};

private:
    void show(int dialog);
};

}  // namespace kit_test
