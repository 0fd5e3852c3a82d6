#pragma once
// "Sound Options": master, effects and music volume, each a slider with a mute toggle. Every
// change is applied and stored at once (there is no cancel); a slider is dimmed while its row is
// muted, and moving it unmutes the row. Main thread only.

#include "rpg/windows/frames/ReplacingWindow.h"

class CJButton;
class CJSlider;
class CJToggleButton;

class CSoundOptionsWindow : public CJReplacingWindow {
public:
    explicit CSoundOptionsWindow(CJWindow* parent);
    void NotifyParent(CJWindow* sender, std::int32_t code) override;

    enum ERow { kMaster, kEffects, kMusic, kRowCount };
    CJSlider*       GetSlider(ERow row) const { return m_pSliders[row]; }
    CJToggleButton* GetMute(ERow row) const { return m_pMutes[row]; }

private:
    void ApplyRow(ERow row, bool dragged);
    void RefreshDimming();

    CJToggleButton* m_pMutes[kRowCount] = {};
    CJSlider*       m_pSliders[kRowCount] = {};
    CJButton*       m_pDone = nullptr;
};
