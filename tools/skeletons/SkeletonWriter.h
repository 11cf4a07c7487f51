#pragma once
// Builds a skeleton file in the engine's JSON layout (see engine/SkeletonData.h).
#include <initializer_list>
#include <string>
#include <nlohmann/json.hpp>

namespace skel {

using Json = nlohmann::ordered_json;

/// A key of a rotate (a = degrees), translate or scale (a, b = x, y) timeline.
struct Key {
    double time = 0, a = 0, b = 0;
    const char* curve = "smooth";
};
struct ColourKey {
    double time = 0;
    const char* colour = "ffffffff";
    const char* curve = "linear";
};
struct AttachKey {
    double time = 0;
    const char* name = nullptr;  // null hides the slot
};

class AnimationWriter {
public:
    explicit AnimationWriter(Json& target) : json_(target) {}
    AnimationWriter& rotate(const std::string& bone, std::initializer_list<Key> keys);
    AnimationWriter& translate(const std::string& bone, std::initializer_list<Key> keys);
    AnimationWriter& scale(const std::string& bone, std::initializer_list<Key> keys);
    AnimationWriter& colour(const std::string& slot, std::initializer_list<ColourKey> keys);
    AnimationWriter& attach(const std::string& slot, std::initializer_list<AttachKey> keys);

private:
    AnimationWriter& pairs(const std::string& bone, const char* kind, std::initializer_list<Key> keys);
    Json& json_;
};

class SkeletonWriter {
public:
    SkeletonWriter(double x, double y, double width, double height);
    void bone(const std::string& name, const std::string& parent, double x, double y,
              double rotation = 0);
    void slot(const std::string& name, const std::string& bone, const std::string& attachment,
              const char* colour = "ffffffff");
    /// A region attachment centred at (x, y) of the slot's bone; region empty: named like it.
    void attachment(const std::string& slot, const std::string& name, double x, double y,
                    double width, double height, double rotation = 0, const std::string& region = "");
    AnimationWriter animation(const std::string& name, double duration);
    std::string text() const { return json_.dump(1); }

private:
    Json json_;
};

}  // namespace skel
