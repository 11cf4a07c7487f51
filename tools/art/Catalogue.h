#pragma once
// Every picture the game names, with the painter that makes it.
#include <functional>
#include <string>
#include <vector>

#include "tools/art/Canvas.h"

namespace art {

struct Picture {
    std::string name;  // the name the game uses, e.g. "ScenePlay/Dice3.png"
    std::function<Canvas()> paint;
};

/// The whole catalogue, in a fixed order.
const std::vector<Picture>& catalogue();
/// The painter for name, or nullptr when the catalogue has none.
const Picture* findPicture(const std::string& name);

}  // namespace art
