/*
 * Turns the text of a session script into a list of events in playing order. ParseHeadlessScript
 * takes the text line by line, reads the pass number itself and hands the rest of the same stream
 * to ParseEvent, which looks up the event word and reads the arguments its kind takes. The first
 * malformed line ends the parse, and its message travels through `why` into the caller's `error`.
 */
#include "platform/win32/headless/HeadlessScript.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <strings.h>

namespace {

bool ParseButton(const std::string& word, MouseButton& button)
{
    static const struct {
        const char* name;
        MouseButton button;
    } kButtons[] = {{"left", MouseButton::Left}, {"right", MouseButton::Right}, {"middle", MouseButton::Middle},
                    {"x1", MouseButton::X1},     {"x2", MouseButton::X2}};
    for (const auto& b : kButtons)
        if (strcasecmp(word.c_str(), b.name) == 0) {
            button = b.button;
            return true;
        }
    return false;
}

// The whole word must be a number: "12" passes, while "12a" leaves `end` at the "a" and fails. An
// empty word needs its own test, since `end` then already stands on the terminator. `value` is
// written even on failure, so callers check the result first.
bool ParseInt(const std::string& word, long& value)
{
    char* end = nullptr;
    value = std::strtol(word.c_str(), &end, 10);
    return !word.empty() && *end == '\0';
}

// Takes what is left of the line as one argument, so a name with inner spaces such as "Right Ctrl"
// stays whole. Dropping a trailing '\r' lets scripts with CRLF line ends match too.
std::string Rest(std::istringstream& in)
{
    std::string rest;
    std::getline(in >> std::ws, rest);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
        rest.pop_back();
    return rest;
}

// Parses one line after its pass number; false with `why` set when it is malformed.
bool ParseEvent(std::istringstream& in, ScriptEvent& event, std::string& why)
{
    using Kind = ScriptEvent::Kind;
    static const struct {
        const char* word;
        Kind        kind;
    } kWords[] = {{"keydown", Kind::KeyDown},       {"keyup", Kind::KeyUp},           {"mousemove", Kind::MouseMove},
                  {"buttondown", Kind::ButtonDown}, {"buttonup", Kind::ButtonUp},     {"doubleclick", Kind::DoubleClick},
                  {"wheel", Kind::Wheel},           {"activate", Kind::Activate},     {"deactivate", Kind::Deactivate},
                  {"minimize", Kind::Minimize},     {"restore", Kind::Restore},       {"close", Kind::Close},
                  {"screenshot", Kind::Screenshot}, {"waitfile", Kind::WaitFile},     {"bound", Kind::Bound}};
    std::string word;
    in >> word;
    const auto* found = std::find_if(std::begin(kWords), std::end(kWords),
                                     [&](const auto& w) { return strcasecmp(w.word, word.c_str()) == 0; });
    if (found == std::end(kWords)) {
        why = "unknown event \"" + word + "\"";
        return false;
    }
    event.kind = found->kind;
    switch (event.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp: {
        const std::string name = Rest(in);
        event.key = FindKeyByName(name.c_str());
        if (event.key == nullptr)
            why = "unknown key \"" + name + "\"";
        return event.key != nullptr;
    }
    case Kind::MouseMove: {
        std::string xs, ys;
        long x = 0, y = 0;
        in >> xs >> ys;
        if (!ParseInt(xs, x) || !ParseInt(ys, y)) {
            why = "mousemove needs x and y";
            return false;
        }
        event.x = static_cast<int>(x);
        event.y = static_cast<int>(y);
        return true;
    }
    case Kind::ButtonDown:
    case Kind::ButtonUp:
    case Kind::DoubleClick:
        if (!ParseButton(Rest(in), event.button)) {
            why = "unknown button";
            return false;
        }
        return true;
    case Kind::Wheel: {
        const std::string value = Rest(in);
        char* end = nullptr;
        event.notches = std::strtof(value.c_str(), &end);
        if (value.empty() || *end != '\0') {
            why = "wheel needs a number of notches";
            return false;
        }
        return true;
    }
    case Kind::Screenshot:
    case Kind::WaitFile:
        event.path = Rest(in);
        if (event.path.empty())
            why = word + " needs a file name";
        return !event.path.empty();
    default:
        // These kinds take no argument; the comma expression sets `why` and yields false.
        return Rest(in).empty() || (why = "unexpected words after \"" + word + "\"", false);
    }
}

} // namespace

bool ParseHeadlessScript(const std::string& text, std::vector<ScriptEvent>& events, std::string& error)
{
    events.clear();
    std::istringstream lines(text);
    std::string line;
    // Skipped lines are counted as well, so the number matches the line in the script's text.
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream in(line);
        std::string first;
        if (!(in >> first) || first[0] == '#')
            continue;
        ScriptEvent event;
        long pass = 0;
        std::string why;
        if (!ParseInt(first, pass) || pass < 0)
            why = "a line starts with its pass number";
        else if (event.pass = static_cast<unsigned long>(pass); ParseEvent(in, event, why))
            events.push_back(event);
        // ParseEvent fills `why` whenever it answers false, so an empty `why` means the event was
        // added. After a failure `events` still holds the lines before the bad one, unsorted.
        if (!why.empty()) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    // Playback stops at the first event whose pass is still to come, so an early event behind a
    // late one would be held up. The sort must be stable: passes 5, 2, 5 become 2, 5, 5 with the
    // two fives in file order.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.pass < b.pass; });
    return true;
}
