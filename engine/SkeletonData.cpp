/*
 * Turns skeleton JSON into SkeletonData by running one Parser over the sections in a fixed order:
 * box, bones, slots, attachments, animations. The order matters because each section resolves
 * names to indices in what was read before it: slots need bones, attachments need slots and the
 * atlas, and animations need all of them. The parser methods return false on failure and leave the
 * first message in a shared error string, whose emptiness is also the parser's success flag.
 * Lengths are scaled as they are read, while angles, scale factors and times are stored unscaled.
 */
#include "engine/SkeletonData.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace eng {
namespace {

using Json = nlohmann::json;

// Linear search returning the first match, or -1. It works for any element type with a `name` and
// backs both the duplicate checks and the public find methods.
template <class T>
int indexByName(const std::vector<T>& items, std::string_view name) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) return static_cast<int>(i);
    return -1;
}

// Reads fields with their types checked, so a wrong type becomes a message instead of a throw.
// The first failure wins; later reads on a failed parser do nothing harmful.
class Parser {
public:
    // Keeps a reference to `error`, so the string must outlive the parser and be empty at the
    // start; leftover text would make ok() false from the outset.
    Parser(float scale, std::string& error) : scale_(scale), error_(error) {}

    bool ok() const { return error_.empty(); }
    // Returns false so that callers can report and leave in one statement, `return fail(...)`.
    bool fail(const std::string& message) {
        if (error_.empty()) error_ = message;
        return false;
    }

    // Returns a pointer into `obj`, valid as long as the JSON tree is; null means the key is
    // absent, while a JSON null value still gives a pointer.
    const Json* member(const Json& obj, const char* key) {
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }
    /// Optional number: keeps `out` when absent.
    bool number(const Json& obj, const char* key, float& out, const std::string& where) {
        const Json* v = member(obj, key);
        if (!v) return true;
        if (!v->is_number()) return fail(where + ": '" + key + "' is not a number");
        const double d = v->get<double>();
        if (!std::isfinite(d)) return fail(where + ": '" + key + "' is not finite");
        out = static_cast<float>(d);
        return true;
    }
    // The scale is applied even when the key is absent, so a default already in `out` counts as
    // skeleton units. Callers here start from 0, which scaling leaves alone.
    bool length(const Json& obj, const char* key, float& out, const std::string& where) {
        if (!number(obj, key, out, where)) return false;
        out *= scale_;
        return true;
    }
    /// Optional string; null reads as empty.
    bool text(const Json& obj, const char* key, std::string& out, const std::string& where) {
        const Json* v = member(obj, key);
        // Absent and null both leave `out` untouched, so a caller that fills in a default
        // beforehand keeps it.
        if (!v || v->is_null()) return true;
        if (!v->is_string()) return fail(where + ": '" + key + "' is not a string");
        out = v->get<std::string>();
        return true;
    }
    bool requiredName(const Json& obj, std::string& out, const std::string& where) {
        if (!text(obj, "name", out, where)) return false;
        if (out.empty()) return fail(where + ": no name");
        return true;
    }
    /// A list entry's name: present and not taken by an earlier entry; `where` names the entry.
    template <class T>
    bool uniqueName(const Json& entry, const char* kind, const std::vector<T>& taken, std::string& name,
                    std::string& where) {
        // `kind` stands in as the location until the name is known; afterwards `where` becomes
        // something like "bone 'arm'" for later messages.
        if (!requiredName(entry, name, kind)) return false;
        where = std::string(kind) + " '" + name + "'";
        if (indexByName(taken, name) >= 0) return fail(where + ": named twice");
        return true;
    }
    bool color(const Json& obj, const char* key, SkeletonColor& out, const std::string& where) {
        std::string hex;
        if (!text(obj, key, hex, where)) return false;
        // An absent key keeps the colour already in `out`. A null value gets past this line with
        // an empty `hex` and is rejected by the length check.
        if (!member(obj, key)) return true;
        // Checking length and digits first means std::stoi below cannot throw.
        if (hex.size() != 8 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return fail(where + ": colour '" + hex + "' is not rrggbbaa");
        // Each pair of digits is one channel divided by 255: "ff8000ff" gives r 1, g 128/255 or
        // about 0.502, b 0 and a 1.
        float* channels[4] = {&out.r, &out.g, &out.b, &out.a};
        for (int i = 0; i < 4; ++i)
            *channels[i] = static_cast<float>(std::stoi(hex.substr(i * 2, 2), nullptr, 16)) / 255.0f;
        return true;
    }
    bool curve(const Json& obj, SkeletonCurve& out, const std::string& where) {
        std::string name;
        if (!text(obj, "curve", name, where)) return false;
        // A missing, null or empty curve means linear; an unknown word is an error instead of
        // falling back.
        if (name.empty() || name == "linear") out = SkeletonCurve::Linear;
        else if (name == "stepped") out = SkeletonCurve::Stepped;
        else if (name == "smooth") out = SkeletonCurve::Smooth;
        else return fail(where + ": unknown curve '" + name + "'");
        return true;
    }
    /// Optional list or object: null when absent, null and a failure when of another type.
    const Json* typed(const Json& obj, const char* key, const std::string& where, bool list) {
        const Json* v = member(obj, key);
        // Null comes back both for an absent key and for a wrong type, so callers must ask ok() to
        // tell the two apart. A JSON null value counts as a wrong type.
        if (!v || (list ? v->is_array() : v->is_object())) return v;
        fail(where + ": '" + key + (list ? "' is not a list" : "' is not an object"));
        return nullptr;
    }
    const Json* array(const Json& obj, const char* key, const std::string& where) {
        return typed(obj, key, where, true);
    }
    const Json* object(const Json& obj, const char* key, const std::string& where) {
        return typed(obj, key, where, false);
    }
    /// Every element of a list must be an object.
    bool eachObject(const Json& list, const std::string& where) {
        for (const Json& e : list)
            if (!e.is_object()) return fail(where + ": an entry is not an object");
        return true;
    }

    bool skeleton(const Json& root, SkeletonData& data);
    bool bones(const Json& root, SkeletonData& data);
    bool slots(const Json& root, SkeletonData& data);
    bool attachments(const Json& root, SkeletonData& data);
    bool animations(const Json& root, SkeletonData& data);

private:
    // Keys in time order with a time >= 0; the last key's time extends the duration.
    template <class Key>
    bool keyTimes(const std::vector<Key>& keys, float& duration, const std::string& where) {
        for (size_t i = 0; i < keys.size(); ++i) {
            // Equal neighbouring times are accepted; only a step backwards or a negative first
            // time fails.
            if (keys[i].time < 0 || (i > 0 && keys[i].time < keys[i - 1].time))
                return fail(where + ": key times must not go back");
            // `duration` is shared by the timelines of one animation, so it ends up as the latest
            // key time among them.
            duration = std::max(duration, keys[i].time);
        }
        return true;
    }
    // Reads the timeline `kind` of `obj`; `read` fills what is particular to each key.
    template <class Key, class Read>
    bool keyList(const Json& obj, const char* kind, std::vector<Key>& out, float& duration,
                 const std::string& where, Read read) {
        const std::string at = where + " " + kind;
        const Json* keys = array(obj, kind, at);
        // An absent timeline is fine and leaves `out` empty; one of the wrong type has already set
        // the error, so ok() returns false.
        if (!keys) return ok();
        if (!eachObject(*keys, at)) return false;
        for (const Json& k : *keys) {
            Key key;
            // The time is read here for every kind of key, and `read` adds only the values, with
            // `at` naming the timeline in messages.
            if (!number(k, "time", key.time, at) || !read(k, key, at)) return false;
            out.push_back(key);
        }
        return keyTimes(out, duration, at);
    }
    bool boneTimelines(const Json& obj, BoneTimelines& out, float& duration, const std::string& where);
    bool slotTimelines(const Json& obj, const SlotData& slot, SlotTimelines& out, float& duration,
                       const std::string& where);

    float scale_;
    std::string& error_;
};

bool Parser::skeleton(const Json& root, SkeletonData& data) {
    const Json* box = object(root, "skeleton", "skeleton");
    // The box is mandatory. If it is there but not an object, object() has already given the more
    // exact message.
    if (!box) return ok() ? fail("no 'skeleton' box") : false;
    float x = 0, y = 0, w = 0, h = 0;
    if (!length(*box, "x", x, "skeleton") || !length(*box, "y", y, "skeleton") ||
        !length(*box, "width", w, "skeleton") || !length(*box, "height", h, "skeleton"))
        return false;
    if (w < 0 || h < 0) return fail("skeleton: negative size");
    data.box = Rect(x, y, w, h);
    return true;
}

bool Parser::bones(const Json& root, SkeletonData& data) {
    const Json* list = array(root, "bones", "bones");
    // At least one bone is required, whereas the slot, attachment and animation sections may be
    // absent.
    if (!list || list->empty()) return ok() ? fail("no bones") : false;
    if (!eachObject(*list, "bones")) return false;
    for (const Json& b : *list) {
        BoneData bone;
        std::string where;
        if (!uniqueName(b, "bone", data.bones, bone.name, where)) return false;
        std::string parent;
        if (!text(b, "parent", parent, where)) return false;
        if (!parent.empty()) {
            // Only bones already stored are searched, so a parent's index is always lower than its
            // child's. A bone naming itself or a later bone fails here, which rules out cycles and
            // lets a single forward pass meet parents first.
            bone.parent = indexByName(data.bones, parent);
            if (bone.parent < 0) return fail(where + ": unknown parent '" + parent + "'");
        }
        if (!length(b, "x", bone.x, where) || !length(b, "y", bone.y, where) ||
            !number(b, "rotation", bone.rotation, where) || !number(b, "scaleX", bone.scaleX, where) ||
            !number(b, "scaleY", bone.scaleY, where))
            return false;
        data.bones.push_back(std::move(bone));
    }
    return true;
}

bool Parser::slots(const Json& root, SkeletonData& data) {
    const Json* list = array(root, "slots", "slots");
    if (!list) return ok();
    if (!eachObject(*list, "slots")) return false;
    for (const Json& s : *list) {
        SlotData slot;
        std::string where;
        if (!uniqueName(s, "slot", data.slots, slot.name, where)) return false;
        std::string bone;
        if (!text(s, "bone", bone, where)) return false;
        // The bone is required: a missing one leaves the name empty, which matches nothing because
        // bone names cannot be empty.
        slot.bone = indexByName(data.bones, bone);
        if (slot.bone < 0) return fail(where + ": unknown bone '" + bone + "'");
        if (!color(s, "color", slot.color, where)) return false;
        // Each list entry adds exactly one slot or ends the parse, so slot i comes from JSON entry
        // i. attachments() relies on that match.
        data.slots.push_back(std::move(slot));
    }
    return true;
}

bool Parser::attachments(const Json& root, SkeletonData& data) {
    const Json* all = object(root, "attachments", "attachments");
    if (all) {
        // Attachments are grouped by slot, and the same name may appear under several slots
        // because each slot is searched on its own.
        for (const auto& [slotName, entries] : all->items()) {
            const int slotIndex = data.findSlot(slotName);
            if (slotIndex < 0) return fail("attachments: unknown slot '" + slotName + "'");
            if (!entries.is_object()) return fail("attachments of '" + slotName + "': not an object");
            SlotData& slot = data.slots[static_cast<size_t>(slotIndex)];
            for (const auto& [name, a] : entries.items()) {
                const std::string where = "attachment '" + slotName + "/" + name + "'";
                if (!a.is_object()) return fail(where + ": not an object");
                RegionAttachment att;
                att.name = name;
                // The attachment's own name is the default region, and it stays when "region" is
                // absent or null.
                std::string region = name;
                if (!text(a, "region", region, where)) return false;
                att.region = data.atlas.findRegion(region);
                if (att.region < 0) return fail(where + ": region '" + region + "' is not in the atlas");
                // Position and size are scaled, rotation is not. Width and height that are not
                // given stay 0 instead of being taken from the atlas region.
                if (!length(a, "x", att.x, where) || !length(a, "y", att.y, where) ||
                    !number(a, "rotation", att.rotation, where) ||
                    !length(a, "width", att.width, where) || !length(a, "height", att.height, where))
                    return false;
                slot.attachments.push_back(std::move(att));
            }
        }
    } else if (!ok()) {
        return false;
    }
    // The setup attachments can only be resolved once every attachment is known.
    const Json* list = array(root, "slots", "slots");
    // Walks the slots and their JSON entries by the same index. `list` is null only when there
    // were no slots to read, since slots() has already checked its type.
    for (size_t i = 0; list && i < data.slots.size(); ++i) {
        std::string name;
        if (!text((*list)[i], "attachment", name, "slot '" + data.slots[i].name + "'")) return false;
        // No setup attachment is named, so the index keeps its default of -1.
        if (name.empty()) continue;
        data.slots[i].attachment = data.slots[i].findAttachment(name);
        if (data.slots[i].attachment < 0)
            return fail("slot '" + data.slots[i].name + "': unknown attachment '" + name + "'");
    }
    return true;
}

bool Parser::boneTimelines(const Json& obj, BoneTimelines& out, float& duration,
                           const std::string& where) {
    // Reads the three timelines in turn, and && stops at the first that fails. Each lambda
    // supplies only the fields of its key type; rotation values are stored as given, while
    // translations are lengths and get scaled.
    return keyList(obj, "rotate", out.rotate, duration, where,
                   [this](const Json& k, FloatKey& key, const std::string& at) {
                       return number(k, "value", key.value, at) && curve(k, key.curve, at);
                   }) &&
           keyList(obj, "translate", out.translate, duration, where,
                   [this](const Json& k, PairKey& key, const std::string& at) {
                       return length(k, "x", key.x, at) && length(k, "y", key.y, at) &&
                              curve(k, key.curve, at);
                   }) &&
           keyList(obj, "scale", out.scale, duration, where,
                   [this](const Json& k, PairKey& key, const std::string& at) {
                       // Scale keys are factors, so a missing axis must mean 1; PairKey's default
                       // of 0 would collapse the bone on that axis.
                       key.x = key.y = 1;
                       return number(k, "x", key.x, at) && number(k, "y", key.y, at) &&
                              curve(k, key.curve, at);
                   });
}

bool Parser::slotTimelines(const Json& obj, const SlotData& slot, SlotTimelines& out,
                           float& duration, const std::string& where) {
    // Attachment names are looked up within this slot alone, so a key cannot name an attachment
    // that belongs to another slot.
    return keyList(obj, "color", out.color, duration, where,
                   [this](const Json& k, ColorKey& key, const std::string& at) {
                       return color(k, "color", key.color, at) && curve(k, key.curve, at);
                   }) &&
           keyList(obj, "attachment", out.attachment, duration, where,
                   [this, &slot](const Json& k, AttachmentKey& key, const std::string& at) {
                       std::string name;
                       if (!text(k, "name", name, at)) return false;
                       // The key keeps its default of -1, so null, "" and a missing name all hide
                       // the slot.
                       if (name.empty()) return true;
                       key.attachment = slot.findAttachment(name);
                       return key.attachment >= 0 || fail(at + ": unknown attachment '" + name + "'");
                   });
}

bool Parser::animations(const Json& root, SkeletonData& data) {
    const Json* all = object(root, "animations", "animations");
    if (!all) return ok();
    // nlohmann::json keeps object members sorted by key, so animation indices follow the order of
    // the names, not the order in the file.
    for (const auto& [name, a] : all->items()) {
        const std::string where = "animation '" + name + "'";
        if (!a.is_object()) return fail(where + ": not an object");
        AnimationData anim;
        anim.name = name;
        // Collects the latest key time over all bone and slot timelines of this animation.
        float keyed = 0;
        if (const Json* bones = object(a, "bones", where)) {
            for (const auto& [boneName, timelines] : bones->items()) {
                const std::string at = where + " bone '" + boneName + "'";
                BoneTimelines t;
                // The bone must exist even if its timeline object turns out to be empty.
                t.bone = data.findBone(boneName);
                if (t.bone < 0) return fail(at + ": unknown bone");
                if (!timelines.is_object()) return fail(at + ": not an object");
                if (!boneTimelines(timelines, t, keyed, at)) return false;
                anim.bones.push_back(std::move(t));
            }
        }
        if (const Json* slots = object(a, "slots", where)) {
            for (const auto& [slotName, timelines] : slots->items()) {
                const std::string at = where + " slot '" + slotName + "'";
                SlotTimelines t;
                t.slot = data.findSlot(slotName);
                if (t.slot < 0) return fail(at + ": unknown slot");
                if (!timelines.is_object()) return fail(at + ": not an object");
                // Passes the slot as well, because attachment keys are resolved against its own
                // list.
                if (!slotTimelines(timelines, data.slots[static_cast<size_t>(t.slot)], t, keyed, at))
                    return false;
                anim.slots.push_back(std::move(t));
            }
        }
        // A "bones" or "slots" member of the wrong type looks like an absent one above, and only
        // the error string shows the difference.
        if (!ok()) return false;
        // The last key time is the default duration. With keys up to 1.2, an explicit 2 is
        // accepted and 1 is rejected; without keys any value from 0 up passes.
        anim.duration = keyed;
        if (!number(a, "duration", anim.duration, where)) return false;
        if (anim.duration < keyed) return fail(where + ": duration ends before its last key");
        data.animations.push_back(std::move(anim));
    }
    return true;
}

}  // namespace

int SlotData::findAttachment(std::string_view attachmentName) const {
    return indexByName(attachments, attachmentName);
}

int SkeletonData::findBone(std::string_view name) const { return indexByName(bones, name); }
int SkeletonData::findSlot(std::string_view name) const { return indexByName(slots, name); }
int SkeletonData::findAnimation(std::string_view name) const { return indexByName(animations, name); }

std::optional<SkeletonData> parseSkeletonData(std::string_view json, SkeletonAtlas atlas, float scale,
                                              std::string& error) {
    // Parser takes an empty string to mean success, so text left over from an earlier call has to
    // go first.
    error.clear();
    // With exceptions switched off, malformed input comes back as a discarded value, which the
    // next check turns into a message.
    const Json root = Json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    // isfinite also turns away NaN, which would pass a plain `scale <= 0` test.
    if (!std::isfinite(scale) || scale <= 0) {
        error = "scale must be above zero";
        return std::nullopt;
    }
    SkeletonData data;
    // Moved in before parsing starts, because attachments() looks its regions up in data.atlas.
    data.atlas = std::move(atlas);
    Parser p(scale, error);
    // The || chain stops at the first failing section, and the half-filled `data` is then
    // discarded.
    if (!p.skeleton(root, data) || !p.bones(root, data) || !p.slots(root, data) ||
        !p.attachments(root, data) || !p.animations(root, data))
        return std::nullopt;
    return data;
}

std::optional<SkeletonData> loadSkeletonData(const std::string& jsonFile, const std::string& atlasFile,
                                             float scale) {
    std::string error;
    const auto atlasText = readFile(fullPath(atlasFile));
    if (!atlasText) {
        log("skeleton: cannot read atlas '%s'", atlasFile.c_str());
        return std::nullopt;
    }
    // Gets the resource name, not the full path, so the texture name it builds is a resource name
    // too.
    auto atlas = parseSkeletonAtlas(*atlasText, atlasFile, error);
    if (!atlas) {
        log("skeleton: atlas '%s': %s", atlasFile.c_str(), error.c_str());
        return std::nullopt;
    }
    const auto jsonText = readFile(fullPath(jsonFile));
    if (!jsonText) {
        log("skeleton: cannot read '%s'", jsonFile.c_str());
        return std::nullopt;
    }
    // The parsed atlas is handed over to the skeleton, so `atlas` must not be used after this
    // call.
    auto data = parseSkeletonData(*jsonText, std::move(*atlas), scale, error);
    if (!data) log("skeleton: '%s': %s", jsonFile.c_str(), error.c_str());
    return data;
}

}  // namespace eng
