#pragma once
// Builds the session script that the headless back end plays (platform/win32/headless/
// HeadlessScript.h) from steps: clicks, keys, typed words and screenshots, in order.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>

// A scripted run is bounded in its own passes: the script ends with a `bound` this many passes
// after its last step, where the session ends a program that is still running (exit code
// kHeadlessScriptBoundExitCode), so a run that never closes fails after the same passes on any
// machine, however slow.
constexpr unsigned long kScriptedRunOverrunPasses = 3000;

// How long a test waits in real time for a run of the program to end: only a last resort for a
// program that hangs where no pass comes, far above what any run takes under the sanitizers on a
// slow, busy machine.
constexpr unsigned long kRunBackstopMilliseconds = 1800000;

// The script text with its bound after its last event's pass.
inline std::string WithScriptBound(const std::string& text)
{
    unsigned long      last = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
            last = std::max(last, std::stoul(line));
    return text + std::to_string(last + kScriptedRunOverrunPasses) + " bound\n";
}

// A session script written one step after another: each event gets a pass of its own, and an
// empty pass follows each step for the program to answer it.
class SessionScript {
public:
    explicit SessionScript(unsigned long firstPass) : m_pass(firstPass) {}
    // A left click at the point, in screen pixels.
    SessionScript& Click(int x, int y) { return ClickWith("left", x, y); }
    // A right click at the point, in screen pixels.
    SessionScript& RightClick(int x, int y) { return ClickWith("right", x, y); }
    // The pointer moved to the point, in screen pixels, no button pressed.
    SessionScript& Hover(int x, int y) { return Event("mousemove " + std::to_string(x) + " " + std::to_string(y)).Pause(); }
    // The left button pressed at one point, the pointer moved to another while it is held, and
    // released there.
    SessionScript& Drag(int fromX, int fromY, int toX, int toY)
    {
        return Hover(fromX, fromY).Event("buttondown left").Pause().Hover(toX, toY).Wait(10).Event("buttonup left").Pause();
    }
    // The left button pressed where the pointer is, and held until Release: a program that
    // sends its mouse to another takes the press only in a frame of that other's, so the button
    // stays down until an event shows the press was taken.
    SessionScript& Press() { return Event("buttondown left").Pause(); }
    SessionScript& Release() { return Event("buttonup left").Pause(); }
    // The key pressed and held until KeyUp.
    SessionScript& KeyDown(const std::string& name) { return Event("keydown " + name).Pause(); }
    SessionScript& KeyUp(const std::string& name) { return Event("keyup " + name).Pause(); }
    SessionScript& Key(const std::string& name) { return Event("keydown " + name).Event("keyup " + name).Pause(); }
    // The key held down for the passes (an arrow key scrolls the view while it is held).
    SessionScript& Hold(const std::string& name, unsigned long passes)
    {
        return Event("keydown " + name).Wait(passes).Event("keyup " + name).Pause();
    }
    // Each character of the word typed, capitals with Shift held.
    SessionScript& Type(const std::string& word)
    {
        for (const char c : word) {
            const bool capital = std::isupper(static_cast<unsigned char>(c)) != 0;
            if (capital) Event("keydown Shift");
            Key(std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c)))));
            if (capital) Event("keyup Shift").Pause();
        }
        return *this;
    }
    SessionScript& Screenshot(const std::filesystem::path& file) { return Event("screenshot " + file.string()).Pause(); }
    SessionScript& Wait(unsigned long passes)
    {
        m_pass += passes;
        return *this;
    }
    // Holds the later steps until the file exists (another process leaves it to say "go on").
    SessionScript& WaitForFile(const std::filesystem::path& file) { return Event("waitfile " + file.string()).Pause(); }
    SessionScript& Close() { return Event("close"); }
    const std::string& Text() const { return m_text; }
    // The text that a run plays: the steps, then the run's bound.
    std::string BoundedText() const { return WithScriptBound(m_text); }

private:
    SessionScript& Event(const std::string& event)
    {
        m_text += std::to_string(m_pass++) + " " + event + "\n";
        return *this;
    }
    SessionScript& Pause() { return Wait(1); }
    SessionScript& ClickWith(const std::string& button, int x, int y)
    {
        return Event("mousemove " + std::to_string(x) + " " + std::to_string(y))
            .Event("buttondown " + button)
            .Event("buttonup " + button)
            .Pause();
    }

    unsigned long m_pass;
    std::string   m_text;
};
