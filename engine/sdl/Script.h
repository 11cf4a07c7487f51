#pragma once
// Timed input for reaching any screen without a person: one event a line,
//   <seconds> tap X Y | down X Y | move X Y | up X Y
//   <seconds> key back|enter|backspace|escape|f11|space|tab|left|right|up|down|a..z|0..9
//   <seconds> text <UTF-8 text to the end of the line>
//   <seconds> screenshot FILE.png
//   <seconds> quit
// Seconds are on the frame clock from launch. X Y are design units of the whole window
// (origin bottom-left, y up, 768 high - or as wide as the director's minimum visible width and
// taller, for a narrower window; the centred 1024-wide play area starts at
// GlobalVar::relativeSize.x) - exactly what Director's touch injection takes.
// Blank lines and lines starting with '#' are ignored.
#include <string>
#include <vector>
#include "engine/Geometry.h"
#include "engine/Input.h"

namespace eng::sdl {

struct ScriptEvent {
    enum class Kind { Down, Move, Up, Key, Text, Screenshot, Quit };
    double time = 0;
    Kind kind = Kind::Down;
    Vec2 pos;                       // Down, Move, Up
    KeyCode key = KeyCode::Unknown; // Key
    std::string text;               // Text: the text; Screenshot: the file
};

/// Events sorted by time (stable: lines at one time keep their order). A tap becomes a Down
/// and, one frame later, an Up. Bad lines are logged with `source` and their number, and skipped.
std::vector<ScriptEvent> parseScript(const std::string& text, const std::string& source);

/// Key names as the script writes them; Unknown for anything else.
KeyCode keyFromName(const std::string& name);
/// The script's name of a key; empty for one it cannot name.
std::string keyName(KeyCode key);

/// Hands out the events that are due, in order.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptEvent> events) : events_(std::move(events)) {}
    /// The next event if its time is <= now, else null; it stays next until pop().
    const ScriptEvent* peekDue(double now) const;
    void pop() { ++next_; }
    bool finished() const { return next_ >= events_.size(); }
    /// Time of the last screenshot event, or -1 when there is none.
    double lastCaptureTime() const;

private:
    std::vector<ScriptEvent> events_;
    size_t next_ = 0;
};

}  // namespace eng::sdl
