#pragma once
// vlRaceEditorSounds: the race editor's four sound controls from the "ui" bank: one general
// control whose sound is switched to the named one before each use ("ui:down", "ui:left",
// "ui:accept", "ui:locked", "ui:screen_dissolve"), the cursor's glide and the zoom's glide (both
// "ui:float_nav", each kept running while its motion lasts) and the menu fly-in ("ui:flyin").
//
// Contract: main thread only; the controls are owned and stop when the object ends. Without the
// bank (or without audio) every call is silent but still keeps its state, so the editor behaves
// the same either way.

#include <memory>
#include <string>

class sndControl;

class vlRaceEditorSounds {
public:
    vlRaceEditorSounds();
    ~vlRaceEditorSounds();
    vlRaceEditorSounds(const vlRaceEditorSounds&) = delete;
    vlRaceEditorSounds& operator=(const vlRaceEditorSounds&) = delete;

    // Switches the general control to `name` ("ui:...") and starts it.
    void Play(const char* name);
    // The cursor's glide: started unless it runs (`moving`), else stopped when it runs.
    void Cursor(bool moving);
    // The zoom's glide at the pitch of `zoom` (1.5 plays at 1, each unit above it half more)
    // after a change; an update without a change stops it.
    void Zoom(bool changed, float zoom);
    void FlyIn();

    const std::string& LastPlayed() const { return m_lastPlayed; }
    const sndControl&  CursorControl() const { return *m_cursor; }
    const sndControl&  ZoomControl() const { return *m_zoom; }

private:
    std::unique_ptr<sndControl> m_general;
    std::unique_ptr<sndControl> m_cursor;
    std::unique_ptr<sndControl> m_zoom;
    std::unique_ptr<sndControl> m_flyIn;
    std::string                 m_lastPlayed;
};
