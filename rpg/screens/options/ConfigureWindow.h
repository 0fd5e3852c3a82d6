#pragma once
// "Configure": the version text and the option windows' entries. "Video Configuration" and
// "Sound Configuration" put their window in this one's place until it closes; "Controls Configuration" opens the
// game's controls window on top; the back button (its text given by the opener) closes it.
// Main thread only.

#include "rpg/windows/frames/ReplacingWindow.h"

class CJButton;

class CConfigureWindow : public CJReplacingWindow {
public:
    CConfigureWindow(CJWindow* parent, const char* backText);
    void NotifyParent(CJWindow* sender, std::int32_t code) override;

private:
    CJButton* m_pVideo;
    CJButton* m_pSound;
    CJButton* m_pControls;
    CJButton* m_pBack;
};
