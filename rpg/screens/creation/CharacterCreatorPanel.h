#pragma once
// CCharacterCreatorPanel: the base of every panel of the character creator. A panel works on the
// creator's working character (borrowed: the creator owns it and outlives its panels) and adds
// three operations that the creator calls on all of its pages after each change:
//   Validate        true when the panel's part of the character is complete; else the message;
//   LoadFromProfile sets the controls from the character after it was replaced or reset;
//   Refresh         re-reads what depends on other panels.
// CCharacterCreatorPage is a panel that holds panels and calls them in order; its Validate stops
// at the first panel that fails. Main thread only.

#include "rpg/core/text/Str.h"
#include "rpg/windows/base/PanelWindow.h"

#include <vector>

class CAICharacterProfile;
class CCharacterAttribute;

class CCharacterCreatorPanel : public CJPanelWindow {
public:
    CCharacterCreatorPanel(CJWindow* parent, CAICharacterProfile* profile) : CJPanelWindow(parent), m_pProfile(profile) {}

    virtual bool Validate(CStr& error) { (void)error; return true; }
    virtual void LoadFromProfile() {}
    virtual void Refresh() {}

    CAICharacterProfile* GetProfile() const { return m_pProfile; }
    // Panels that hold panels hand the new working character on to them.
    virtual void         SetProfile(CAICharacterProfile* profile) { m_pProfile = profile; }

private:
    CAICharacterProfile* m_pProfile;  // borrowed: the creator's working character
};

class CCharacterCreatorPage : public CCharacterCreatorPanel {
public:
    using CCharacterCreatorPanel::CCharacterCreatorPanel;

    // Adds a panel (a child of this page already) at its place in the page, last in call order.
    void AddPanel(CCharacterCreatorPanel* panel, std::int32_t x, std::int32_t y);

    bool Validate(CStr& error) override;
    void LoadFromProfile() override;
    void Refresh() override;
    // The working character of the page and every panel.
    void SetProfile(CAICharacterProfile* profile) override;

private:
    std::vector<CCharacterCreatorPanel*> m_panels;  // own children, in call order
};

// The hover text of an attribute's row: "<long name>: <description>".
CStr AttributeHoverText(const CCharacterAttribute& attribute);
