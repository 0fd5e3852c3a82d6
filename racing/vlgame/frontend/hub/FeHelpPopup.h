#pragma once
// vlFeHelpPopup ("HelpPopup", the hub's popup eHelpPopup): a help text shown over the current
// screen. ShowHelp copies the text and opens the popup; the text fades in over MsgFadeDuration
// while the colours dim the screen below (message mode), and the help key (F2) or back closes
// it again with the same fade. The screen below stays shown.
//
// Contract: main thread only; created once by the hub. The popup keeps its own copy of the
// text, so the caller's text may change or go away while the popup is open.

#include <cstdint>
#include <string>

#include "racing/uikit/Group.h"
#include "racing/zel/src/ui/Ref.h"

class sndControl;
class uiDynamicText;

class vlFeHelpPopup : public vlUiGroup {
public:
    vlFeHelpPopup(const char* name, int priority);
    ~vlFeHelpPopup() override;

    void        HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    void        Update() override;
    void        RegisterTuneFields(datParser& parser) override;
    const char* GetClassName() const override { return "vlFeHelpPopup"; }
    bool        IsA(const char* name) const override;
    void        BuildContents() override;
    void        UnbuildContents() override;
    void        OnEnter() override;
    void        OnLeave() override;
    bool        IsTransitioning() override;

    // Copies the zero-terminated text (null shows nothing) and asks the hub for the popup.
    void ShowHelp(const std::uint16_t* text);

    const std::u16string& GetHelpText() const { return m_text; }
    uiDynamicText*        GetTextElement() const { return m_textElement.Get(); }
    // The text's level: 0 hidden, 1 full.
    float GetLevel() const { return m_level; }

    float MsgFadeDuration = 0.5f;

private:
    uiRef<uiDynamicText> m_textElement;
    sndControl*          m_sound;   // owned
    float                m_fadeEnd = 0.0f;
    bool                 m_showing = true;
    float                m_level = 0.0f;
    std::u16string       m_text;
};

// The hub's help popup, or null outside the front end.
vlFeHelpPopup* vlFeFindHelpPopup();
