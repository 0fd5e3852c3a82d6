#pragma once
// vlFeController ("ControllerConfig" in the main menu): the labels of a game-pad picture, one
// per pad control (18), each showing the action that control performs in one of six button
// layouts. The labels fade in and out together (ShowAll, HideAll); a change of layout that is
// not immediate blinks only the labels whose text changes, each taking its new text at the
// moment it is invisible. Colours follow the colour table's message-mode dimming.
//
// Contract: main thread only. A layout outside 0..5 is refused with a report and changes
// nothing. The label positions and the picture come from the element's layout data.

#include <cstdint>
#include <vector>

#include "racing/vlgame/frontend/widgets/ShowHideAnim.h"
#include "racing/zel/src/ui/Group.h"
#include "racing/zel/src/ui/Ref.h"

class uiTranslatedText;

class vlFeController : public uiGroup {
public:
    static constexpr int kButtons = 18;
    static constexpr int kLayouts = 6;
    static const char* const kButtonNames[kButtons];
    static const char* const kLabels[kLayouts][kButtons];

    vlFeController(const char* name, int priority);
    ~vlFeController() override;

    void        Update() override;
    void        RegisterTuneFields(datParser& parser) override;
    const char* GetClassName() const override { return "vlFeController"; }
    bool        IsA(const char* name) const override;
    void        BuildContents() override;
    void        UnbuildContents() override;

    void SetConfiguration(int layout, bool immediately);
    virtual void ShowAll();
    virtual void HideAll();
    virtual bool IsAnimating() const;

    int                     GetLayout() const { return m_layout; }
    uiTranslatedText*       GetLabel(int button) const { return m_labels[button].Get(); }
    const vlFeShowHideAnim& GetAnimation(int button) const { return m_animations[button]; }

    vlFeShowHideAnimParams ButtonAnim;
    float                  TextColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float                  ShadowColor[4] = {0.0f, 0.0f, 0.0f, 0.3f};
    float                  mTextScale = 1.0f;
    std::int32_t           ShadowOffsetX = 3;
    std::int32_t           ShadowOffsetY = 3;

private:
    uiRef<uiTranslatedText> m_labels[kButtons];
    std::vector<vlFeShowHideAnim> m_animations;   // one per button, sharing ButtonAnim
    std::int32_t            m_layout = 0;
    std::int32_t            m_previousLayout = 0;
};
