/*
 * Builds a skeleton description as one JSON tree, with numbers rounded to two decimals on the way
 * in. SkeletonWriter owns the tree: bones and slots are appended in call order, while attachments
 * and animations are stored under their names. An AnimationWriter owns nothing and adds timelines
 * to its animation's node through a reference, returning itself so calls can be chained. Names and
 * key order are not checked here.
 */
#include "tools/skeletons/SkeletonWriter.h"

#include <cmath>

namespace skel {
namespace {

// Two decimals keep the files small and the output identical from run to run.
double tidy(double v) { return std::round(v * 100) / 100; }

}  // namespace

AnimationWriter& AnimationWriter::rotate(const std::string& bone, std::initializer_list<Key> keys) {
    // Indexing creates the missing levels, and the first push turns the empty value into an array.
    // A second call for the same bone therefore adds to its keys instead of replacing them.
    Json& list = json_["bones"][bone]["rotate"];
    for (const Key& k : keys) list.push_back({{"time", tidy(k.time)}, {"value", tidy(k.a)}, {"curve", k.curve}});
    return *this;
}

AnimationWriter& AnimationWriter::pairs(const std::string& bone, const char* kind,
                                        std::initializer_list<Key> keys) {
    Json& list = json_["bones"][bone][kind];
    for (const Key& k : keys)
        list.push_back({{"time", tidy(k.time)}, {"x", tidy(k.a)}, {"y", tidy(k.b)}, {"curve", k.curve}});
    return *this;
}

AnimationWriter& AnimationWriter::translate(const std::string& bone, std::initializer_list<Key> keys) {
    return pairs(bone, "translate", keys);
}

AnimationWriter& AnimationWriter::scale(const std::string& bone, std::initializer_list<Key> keys) {
    return pairs(bone, "scale", keys);
}

AnimationWriter& AnimationWriter::colour(const std::string& slot, std::initializer_list<ColourKey> keys) {
    Json& list = json_["slots"][slot]["color"];
    for (const ColourKey& k : keys)
        list.push_back({{"time", tidy(k.time)}, {"color", k.colour}, {"curve", k.curve}});
    return *this;
}

AnimationWriter& AnimationWriter::attach(const std::string& slot, std::initializer_list<AttachKey> keys) {
    Json& list = json_["slots"][slot]["attachment"];
    // Both branches are wrapped in Json to share one type, and the null test keeps a null pointer
    // from being read as a string.
    for (const AttachKey& k : keys)
        list.push_back({{"time", tidy(k.time)}, {"name", k.name ? Json(k.name) : Json(nullptr)}});
    return *this;
}

SkeletonWriter::SkeletonWriter(double x, double y, double width, double height) {
    // The ordered JSON type keeps insertion order, so these lines fix the order of the sections in
    // the output. Sections that stay empty are still written, as [] or {}.
    json_["skeleton"] = {{"x", tidy(x)}, {"y", tidy(y)}, {"width", tidy(width)}, {"height", tidy(height)}};
    json_["bones"] = Json::array();
    json_["slots"] = Json::array();
    json_["attachments"] = Json::object();
    json_["animations"] = Json::object();
}

void SkeletonWriter::bone(const std::string& name, const std::string& parent, double x, double y,
                          double rotation) {
    Json b = {{"name", name}};
    // A root bone gets no parent entry at all, and a zero rotation is left out too.
    if (!parent.empty()) b["parent"] = parent;
    b["x"] = tidy(x);
    b["y"] = tidy(y);
    if (rotation != 0) b["rotation"] = tidy(rotation);
    json_["bones"].push_back(b);
}

void SkeletonWriter::slot(const std::string& name, const std::string& bone,
                          const std::string& attachment, const char* colour) {
    Json s = {{"name", name}, {"bone", bone}};
    if (!attachment.empty()) s["attachment"] = attachment;
    s["color"] = colour;
    json_["slots"].push_back(s);
}

void SkeletonWriter::attachment(const std::string& slot, const std::string& name, double x, double y,
                                double width, double height, double rotation,
                                const std::string& region) {
    Json a = {{"region", region.empty() ? name : region}, {"x", tidy(x)}, {"y", tidy(y)}, {"width", tidy(width)},
              {"height", tidy(height)}};
    if (rotation != 0) a["rotation"] = tidy(rotation);
    // Assigning replaces an earlier attachment with the same slot and name. Different attachments
    // may name the same region and so share one picture.
    json_["attachments"][slot][name] = a;
}

AnimationWriter SkeletonWriter::animation(const std::string& name, double duration) {
    // The returned writer points into this tree. The ordered type keeps its members in a vector,
    // so adding another animation can move this one: finish one writer before asking for the next.
    // Reusing a name resets the duration but keeps the timelines already there.
    Json& a = json_["animations"][name];
    a["duration"] = tidy(duration);
    return AnimationWriter(a);
}

}  // namespace skel
