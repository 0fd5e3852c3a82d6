#pragma once
// The panels of the creator's third page: CTraitPanel (optional traits up to the options' limit),
// CSpiritPanel (one spirit of the spirit list's entries 1 to 3) and CTagSkillPanel (the race's
// number of tag skills). Racial traits never appear here.
//
// Bad input: a spirit list with fewer than four entries gets buttons for the entries it has;
// entries past 3 get none. Main thread only.

#include "rpg/core/arrays/NamedValueArray.h"
#include "rpg/screens/creation/CharacterCreatorPanel.h"

#include <vector>

class CJButton;
class CJLatchingPictureButton;
class CJListBox;
class CJStaticText;

// Two lists with "\/ Add" and "Remove /\" between them: what may be chosen above, what is chosen
// below. The trait and tag skill panels fill them and say what adding and removing do.
class CChoiceListsPanel : public CCharacterCreatorPanel {
public:
    CChoiceListsPanel(CJWindow* parent, CAICharacterProfile* profile, const char* header, const CStr& headerHover,
                      std::int32_t width, std::int32_t listWidth);

    void NotifyParent(CJWindow* sender, std::int32_t code) override;
    void Add();
    void Remove();
    CJListBox* GetAvailableList() const { return m_pAvailableList; }
    CJListBox* GetChosenList() const { return m_pChosenList; }
    CJButton*  GetAddButton() const { return m_pAdd; }
    CJButton*  GetRemoveButton() const { return m_pRemove; }

protected:
    // The value of the selected row of a list, or -1.
    std::int32_t SelectedValue(const CJListBox& list, const CNamedValueArray& values) const;
    virtual bool CanAdd() const = 0;
    virtual void AddValue(std::uint32_t value) = 0;
    virtual void RemoveValue(std::uint32_t value) = 0;
    void UpdateButtons();

    CNamedValueArray m_Available;
    CNamedValueArray m_Chosen;

private:
    CJStaticText* m_pHeader = nullptr;         // children
    CJListBox*    m_pAvailableList = nullptr;
    CJButton*     m_pAdd = nullptr;
    CJButton*     m_pRemove = nullptr;
    CJListBox*    m_pChosenList = nullptr;
};

class CTraitPanel : public CChoiceListsPanel {
public:
    CTraitPanel(CJWindow* parent, CAICharacterProfile* profile);
    void Refresh() override;

private:
    bool CanAdd() const override;
    void AddValue(std::uint32_t trait) override;
    void RemoveValue(std::uint32_t trait) override;
};

class CSpiritPanel : public CCharacterCreatorPanel {
public:
    CSpiritPanel(CJWindow* parent, CAICharacterProfile* profile);

    bool Validate(CStr& error) override;
    void LoadFromProfile() override;
    void ChooseSpirit(std::uint32_t spirit);
    const std::vector<CJLatchingPictureButton*>& GetButtons() const { return m_Buttons; }

private:
    CJStaticText*                         m_pHeader = nullptr;  // children
    std::vector<CJLatchingPictureButton*> m_Buttons;            // button k: spirit k + 1
};

class CTagSkillPanel : public CChoiceListsPanel {
public:
    CTagSkillPanel(CJWindow* parent, CAICharacterProfile* profile);
    bool Validate(CStr& error) override;
    void LoadFromProfile() override;
    void Refresh() override { LoadFromProfile(); }

private:
    bool CanAdd() const override;
    void AddValue(std::uint32_t skill) override;
    void RemoveValue(std::uint32_t skill) override;
    // The race's "Number of Tagged Skills" (2 without a race).
    std::int32_t WantedTags() const;
};
