#pragma once
// "Configure Video": the brightness (1.0 to 1.5, applied and stored at once) on the General
// page, the pixel format (16-bit screens) and the back buffers on the Info page, and " Done ".
// A brightness change is also handed to the game object (OptionsMessages.h). Main thread only.

#include "rpg/windows/frames/ReplacingWindow.h"

class CJButton;
class CJSlider;

class CVideoOptionsWindow : public CJReplacingWindow {
public:
    explicit CVideoOptionsWindow(CJWindow* parent);
    void NotifyParent(CJWindow* sender, std::int32_t code) override;
    CJSlider* GetBrightnessSlider() const { return m_pBrightness; }

private:
    CJSlider* m_pBrightness;
    CJButton* m_pDone;
};
