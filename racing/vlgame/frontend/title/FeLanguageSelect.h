#pragma once
// vlFeLanguageSelect ("LanguageSelect", the hub's eLanguageSelect): the list of the five
// languages of the game's texts with the flag of the highlighted one as a big icon. Accept on a
// language other than the current one stores it in the options (subtitles on for any language
// but English), saves the options and asks the game to reload the front end, which takes every
// text again in the new language; accept on the current language, or back, returns to the screen
// below. A current language outside the five highlights English.
//
// Contract: main thread only; created once by the hub.

#include <cstdint>

#include "racing/uikit/Group.h"
#include "racing/uikit/menus/FlowControl.h"
#include "racing/zel/src/ui/Ref.h"

class vlFeBigIcons;
class vlFeLanguageSelectListMenu;

class vlFeLanguageSelect : public vlUiGroup {
public:
    static constexpr int kLanguages = 5;
    static constexpr int kReloadFrontEnd = 18;
    struct Language {
        const char*  text;    // Latin-1
        std::int32_t value;   // the string table's language index
        const char*  image;
        const char*  code;    // the string table's two-letter code
    };
    static const Language kList[kLanguages];

    vlFeLanguageSelect(const char* name, int priority);
    ~vlFeLanguageSelect() override;

    void        HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    void        Update() override;
    void        RegisterTuneFields(datParser& parser) override;
    const char* GetClassName() const override { return "vlFeLanguageSelect"; }
    bool        IsA(const char* name) const override;
    void        BuildContents() override;
    void        UnbuildContents() override;
    void        OnEnter() override;
    void        OnLeave() override;
    bool        IsTransitioning() override;
    bool        CanTakeInput() override { return !IsTransitioning() || m_state == 0; }

    vlFeLanguageSelectListMenu* GetList() const { return m_list.Get(); }
    vlFeBigIcons*               GetBigIcons() const { return m_bigIcons.Get(); }
    vlUiFlowControl*            GetFlow() const { return m_flow.Get(); }
    std::int32_t                GetChosenLanguage() const { return m_chosen; }

    float FadeInAnimLength = 1.0f;
    float FadeInAnimDelay = 1.0f;
    float FadeOutAnimLength = 1.0f;
    float ListShowDelay = 0.8f;

private:
    // The highlighted row's language, or null when no usable row is highlighted.
    const Language* Highlighted() const;
    void            FollowHighlight();
    void            SetPerimeterButtons();
    void            Choose(const Language& language);

    uiRef<vlFeLanguageSelectListMenu>        m_list;
    uiRef<vlFeBigIcons>                      m_bigIcons;
    uiRef<vlUiFlowControl>                   m_flow;
    uiRef<vlUiFlowControl::SelectionGroup>   m_group;
    std::int32_t                             m_state = 0;
    std::int32_t                             m_chosen = 0;
};
