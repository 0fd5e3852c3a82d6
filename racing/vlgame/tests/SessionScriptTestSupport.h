#pragma once
// A player's session written as the headless session script that the program plays
// (platform/win32/README.md): keys tapped, held and typed at passes of the virtual clock,
// pictures of what is shown, and the close box. The script is all that such a test gives the
// program: its keys reach the game through the keyboard devices as a person's would, so a
// screen that a person cannot get through stops the session too. The pictures it takes are
// compared with kept ones (tests/pictures/<name>.tga, PictureTestSupport.h).
//
// A pass is one turn of the program's main loop (one step of the virtual clock, 1/60 s); the
// program is deterministic on that clock, so a script keeps its meaning from run to run.

#include "racing/vlgame/tests/PictureTestSupport.h"

#include "platform/win32/headless/Headless.h"

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

class SessionScript {
public:
    // Pictures are written into `folder` as <name>.tga.
    explicit SessionScript(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    // Moves the cursor to `pass` (never back); what follows happens there.
    SessionScript& At(unsigned long pass)
    {
        m_pass = std::max(m_pass, pass);
        return *this;
    }
    // Moves the cursor `passes` on.
    SessionScript& After(unsigned long passes) { return At(m_pass + passes); }
    unsigned long Pass() const { return m_pass; }

    SessionScript& Down(const std::string& key) { return Line("keydown " + key); }
    SessionScript& Up(const std::string& key) { return Line("keyup " + key); }
    // Down and up within one pass: the game's next read of the keyboard sees it held once.
    SessionScript& Tap(const std::string& key) { return Down(key).Up(key); }
    // Down now and up `passes` later, where the cursor stays.
    SessionScript& Hold(const std::string& key, unsigned long passes) { return Down(key).After(passes).Up(key); }
    // Each letter (a key name of one character) tapped with Shift held over it, `gap` passes apart.
    SessionScript& TypeShifted(const std::string& letters, unsigned long gap)
    {
        for (const char letter : letters) {
            Down("Shift").After(1).Tap(std::string(1, letter)).After(1).Up("Shift");
            After(gap);
        }
        return *this;
    }
    // The picture shown at the cursor, to be compared with the kept picture `name`.
    SessionScript& Screenshot(const std::string& name)
    {
        m_shots.push_back(name);
        return Line("screenshot " + ShotPath(name).string());
    }
    SessionScript& Close() { return Line("close"); }

    const std::string& Text() const { return m_text; }
    std::filesystem::path ShotPath(const std::string& name) const { return m_folder / (name + ".tga"); }

    // "<name>: N pixels differ" for each picture taken that differs from its kept one (all of
    // it when none was written); empty when all equal theirs.
    std::string ShotsDifferingFromKept(int tolerance = 2) const
    {
        std::string differing;
        for (const std::string& name : m_shots) {
            const Picture shot = ReadScreenshotFile(ShotPath(name).string());
            const int     pixels = shot.pixels.empty() ? -1 : PixelsDifferingFromKept(shot, name, {}, tolerance);
            if (pixels != 0)
                differing += name + ": " + (pixels < 0 ? std::string("no picture taken")
                                                       : std::to_string(pixels) + " pixels differ") + "\n";
        }
        return differing;
    }

private:
    SessionScript& Line(const std::string& event)
    {
        m_text += std::to_string(m_pass) + " " + event + "\n";
        return *this;
    }

    std::filesystem::path    m_folder;
    unsigned long            m_pass = 0;
    std::string              m_text;
    std::vector<std::string> m_shots;
};

// Keys and pictures that a test decides as the session goes, from what the program draws and
// logs, played through the session script as a person's would be: each batch is loaded as a
// script of its own whose events play on the next pass, closing the window at the session's
// bound. Its keys are DirectInput key numbers (TestKeys() takes them). A test decides its next
// batch only once the last one has played (Ready).
class LiveSessionKeys {
public:
    // The close box comes `bound` passes after the start of the session.
    LiveSessionKeys(std::filesystem::path folder, unsigned long bound) : m_pictures(std::move(folder)), m_bound(bound) {}

    // Whether the last batch loaded has played (a pass of its script has gone by).
    static bool Ready() { return HeadlessPassCount() >= 1; }
    // Passes since the start of the session.
    unsigned long Passes() const { return m_passes + HeadlessPassCount(); }

    void Key(int key, bool down)
    {
        static const std::map<int, std::string> kNames = [] {
            std::map<int, std::string> names = {{0x01, "Esc"},   {0x0E, "Backspace"}, {0x1C, "Enter"}, {0x2A, "Shift"},
                                                {0xC8, "Up"},    {0xCB, "Left"},      {0xCD, "Right"}, {0xD0, "Down"}};
            // The letters, row by row of the keyboard as DirectInput numbers them.
            for (const auto& [first, letters] : {std::pair{0x10, "QWERTYUIOP"}, {0x1E, "ASDFGHJKL"}, {0x2C, "ZXCVBNM"}})
                for (int i = 0; letters[i]; ++i)
                    names[first + i] = std::string(1, letters[i]);
            return names;
        }();
        m_batch += std::string(down ? "0 keydown " : "0 keyup ") + kNames.at(key) + "\n";
    }
    void Screenshot(const std::string& name)
    {
        m_pictures.Screenshot(name);
        m_batch += "0 screenshot " + m_pictures.ShotPath(name).string() + "\n";
    }
    // The close box, on the next pass.
    void Close() { m_batch += "0 close\n"; }
    // Loads what was decided since the last batch, if anything.
    void Play()
    {
        if (m_batch.empty())
            return;
        m_passes += HeadlessPassCount();
        m_batch += std::to_string(m_bound > m_passes ? m_bound - m_passes : 1) + " close\n";
        LoadHeadlessScript(m_batch, nullptr);
        m_batch.clear();
    }
    std::string ShotsDifferingFromKept() const { return m_pictures.ShotsDifferingFromKept(); }

private:
    SessionScript m_pictures;   // only its pictures' names and files
    unsigned long m_bound;
    unsigned long m_passes = 0;   // of the batches before the last
    std::string   m_batch;
};
