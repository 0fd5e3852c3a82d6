#pragma once
// "Network Options": the player's name (at most 25 characters), two colour hues (0 to 315) on
// sliders, and a turning preview of the multiplayer character model. A model tinted by a hue
// remap shows the two hues as its remap's destinations while they are chosen; a click on the
// preview makes it choose another sequence. The options are loaded when the window opens and
// saved when it goes, and a running network session sends them to its server then. Main thread
// only.

#include "rpg/windows/frames/ReplacingWindow.h"

class CJButton;
class CModelPreview;
class CJSlider;
class CJTextEdit;
class CWindowedBrowsableImage;

class CNetworkOptionsWindow : public CJReplacingWindow {
public:
    explicit CNetworkOptionsWindow(CJWindow* parent);
    ~CNetworkOptionsWindow() override;
    void NotifyParent(CJWindow* sender, std::int32_t code) override;

    CJTextEdit* GetNameEdit() const { return m_pName; }
    CJSlider*   GetColourSlider(int which) const { return which == 0 ? m_pColour1 : m_pColour2; }
    CWindowedBrowsableImage* GetPreview() const { return m_pPreview; }

private:
    // The options take the sliders' hues, and the preview shows them.
    void ColourPreview();
    // The preview chooses its sequence again, as the model list's preview does now and then.
    void AnimatePreview();
    CModelPreview* ModelPreview() const;

    CJTextEdit*              m_pName;
    CWindowedBrowsableImage* m_pPreview;
    CJSlider*                m_pColour1;
    CJSlider*                m_pColour2;
    CJButton*                m_pClose;
};
