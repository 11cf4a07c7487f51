/*
 * Reads a script of timed input and hands its events out as they fall due. parseScript cuts the
 * text into lines, parseLine turns each usable one into one or two events, and the result is
 * sorted by time. ScriptPlayer then steps through that list: the caller peeks at the next due
 * event, acts on it and pops it. The key names are shared by both directions of lookup, so a name
 * written by keyName can be read back by keyFromName.
 */
#include "engine/sdl/Script.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <optional>
#include <sstream>

#include "engine/Log.h"

namespace eng::sdl {
namespace {

// A tap's release comes one frame after its press, as a finger's would.
constexpr double kTapHold = 1.0 / 60;

// The whole string must be a finite number: "1.5" passes, while "1.5s", "nan" and "" give nullopt.
std::optional<double> number(const std::string& s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string lower(std::string s) {
    // tolower is undefined for negative values, which a plain char may hold for bytes outside
    // ASCII.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trimmed(const std::string& s) {
    // The '\r' is there for files with CRLF line ends, as getline removes only the '\n'.
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Parses one non-empty line; returns an error message or "" on success.
std::string parseLine(const std::string& line, std::vector<ScriptEvent>& out) {
    std::istringstream in(line);
    std::string timeText, verb;
    in >> timeText >> verb;
    // A missing word leaves its string empty, which number() refuses, so no separate check of the
    // stream is needed.
    auto time = number(timeText);
    if (!time || *time < 0) return "bad time '" + timeText + "'";
    verb = lower(verb);
    ScriptEvent e;
    e.time = *time;
    if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
        std::string xs, ys, extra;
        in >> xs >> ys >> extra;
        auto x = number(xs), y = number(ys);
        if (!x || !y || !extra.empty()) return verb + " wants X Y";
        e.pos = {float(*x), float(*y)};
        e.kind = verb == "move" ? ScriptEvent::Kind::Move
                 : verb == "up" ? ScriptEvent::Kind::Up
                                : ScriptEvent::Kind::Down;
        out.push_back(e);
        // "2 tap 10 20" gives a Down at 2.0 and an Up at about 2.017. The Up may belong after
        // events of later lines, which the sort in parseScript sees to.
        if (verb == "tap") {
            e.kind = ScriptEvent::Kind::Up;
            e.time += kTapHold;
            out.push_back(e);
        }
        return {};
    }
    if (verb == "key") {
        std::string name, extra;
        in >> name >> extra;
        e.kind = ScriptEvent::Kind::Key;
        e.key = keyFromName(lower(name));
        if (e.key == KeyCode::Unknown || !extra.empty()) return "unknown key '" + name + "'";
        out.push_back(e);
        return {};
    }
    if (verb == "text" || verb == "screenshot") {
        std::string rest;
        // Goes on right after the verb, so `rest` starts with the space that ended it.
        std::getline(in, rest);
        // Text keeps inner spaces; one separating space after the verb is dropped.
        if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        if (verb == "screenshot") rest = trimmed(rest);
        if (rest.empty()) return verb + " wants " + (verb == "text" ? "some text" : "a file name");
        e.kind = verb == "text" ? ScriptEvent::Kind::Text : ScriptEvent::Kind::Screenshot;
        e.text = rest;
        out.push_back(e);
        return {};
    }
    if (verb == "quit") {
        e.kind = ScriptEvent::Kind::Quit;
        out.push_back(e);
        return {};
    }
    return "unknown event '" + verb + "'";
}

const struct {
    const char* name;
    KeyCode key;
} kNamedKeys[] = {
    {"back", KeyCode::Back},     {"enter", KeyCode::Enter}, {"backspace", KeyCode::Backspace},
    {"escape", KeyCode::Escape}, {"f11", KeyCode::F11},     {"space", KeyCode::Space},
    {"tab", KeyCode::Tab},       {"left", KeyCode::Left},   {"right", KeyCode::Right},
    {"up", KeyCode::Up},         {"down", KeyCode::Down},
};

}  // namespace

std::string keyName(KeyCode key) {
    for (const auto& n : kNamedKeys)
        if (n.key == key) return n.name;
    // The arithmetic here and in keyFromName needs the codes from A to Z, and from Num0 to Num9,
    // to be consecutive: "c" is A + 2.
    const auto k = uint16_t(key);
    if (k >= uint16_t(KeyCode::A) && k <= uint16_t(KeyCode::Z)) return std::string(1, char('a' + (k - uint16_t(KeyCode::A))));
    if (k >= uint16_t(KeyCode::Num0) && k <= uint16_t(KeyCode::Num9))
        return std::string(1, char('0' + (k - uint16_t(KeyCode::Num0))));
    return {};
}

// Matches lower case only; parseLine lowers the name first, so a script may write "Enter".
KeyCode keyFromName(const std::string& name) {
    for (const auto& n : kNamedKeys)
        if (name == n.name) return n.key;
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return KeyCode(uint16_t(KeyCode::A) + (name[0] - 'a'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return KeyCode(uint16_t(KeyCode::Num0) + (name[0] - '0'));
    return KeyCode::Unknown;
}

std::vector<ScriptEvent> parseScript(const std::string& text, const std::string& source) {
    std::vector<ScriptEvent> events;
    std::istringstream in(text);
    std::string line;
    // Blank lines and remarks are counted too, so the logged number is the line's place in the
    // file.
    for (int number = 1; std::getline(in, line); ++number) {
        std::string t = trimmed(line);
        if (t.empty() || t[0] == '#') continue;
        std::string error = parseLine(t, events);
        if (!error.empty()) log("script: %s:%d: %s; line skipped", source.c_str(), number, error.c_str());
    }
    // Stability keeps a Down ahead of a Move written below it with the same time.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return events;
}

// The pointer leads into the player's own list. Without a pop() the same event comes back at the
// next call.
const ScriptEvent* ScriptPlayer::peekDue(double now) const {
    if (next_ >= events_.size() || events_[next_].time > now) return nullptr;
    return &events_[next_];
}

double ScriptPlayer::lastCaptureTime() const {
    // Parsed times are never negative, so -1 cannot be mistaken for a capture at 0.
    double last = -1;
    for (const ScriptEvent& e : events_)
        if (e.kind == ScriptEvent::Kind::Screenshot) last = std::max(last, e.time);
    return last;
}

}  // namespace eng::sdl
