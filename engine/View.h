#pragma once
// The game's view of the window: a name (the window title) and the design resolution.
// The backend owns the real window; the director keeps the current view.
#include <memory>
#include <string>
#include "engine/Geometry.h"

namespace eng {

enum class ResolutionPolicy : uint8_t {
    FixedHeight,  // the design height fills the window; the visible width follows its aspect
};

class View {
public:
    static std::unique_ptr<View> create(const std::string& name) { return std::make_unique<View>(name); }
    explicit View(std::string name) : name_(std::move(name)) {}

    const std::string& getName() const { return name_; }
    /// Sets the director's design height (only the fixed-height policy exists); a size that is
    /// not positive is logged and ignored.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }

private:
    std::string name_;
    Size design_{1366, 768};
    ResolutionPolicy policy_ = ResolutionPolicy::FixedHeight;
};

}  // namespace eng
