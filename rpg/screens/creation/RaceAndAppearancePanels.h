#pragma once
// The panels of the creator's second page: CRaceAttributePanel (race buttons and the attribute
// rows that spend the race's points), CAppearancePanel (gender, head and colour on a live
// preview, and the name of up to 20 characters) and CRacialTraitPanel (the race's traits in a
// drop-down). Each keeps the working character and the creator in step (*refresh all*).
//
// Bad input: a race list with fewer than four playable races lays out the buttons that exist;
// more than four are laid out in further rows of two. Main thread only.

#include "rpg/core/arrays/NamedValueArray.h"
#include "rpg/screens/creation/CharacterCreatorPanel.h"
#include "rpg/windows/controls/Slider.h"

#include <vector>

class CJButton;
class CJDropDownList;
class CJRadioButton;
class CJStaticText;
class CJTextEdit;
class CWindowedBrowsableImage;

// A progress bar over 0 to 14 that marks the attribute's minimum and maximum with ticks.
class CAttributeBar : public CJProgressBar {
public:
    explicit CAttributeBar(CJWindow* parent);

    void Draw(COffsetClippedProxyFrame& frame) override;
    void SetLimits(float minimum, float maximum) { m_fMinimum = minimum, m_fMaximum = maximum; }
    float GetMinimum() const { return m_fMinimum; }
    float GetMaximum() const { return m_fMaximum; }

private:
    float m_fMinimum = 0.0f;
    float m_fMaximum = 0.0f;
};

class CRaceAttributePanel : public CCharacterCreatorPanel {
public:
    CRaceAttributePanel(CJWindow* parent, CAICharacterProfile* profile);

    bool Validate(CStr& error) override;
    void LoadFromProfile() override;

    void ChooseRace(std::uint32_t race);
    // "+" and "-" of a row.
    void Raise(std::uint32_t row);
    void Lower(std::uint32_t row);
    void Step(std::uint32_t row, std::int32_t step);
    std::int32_t GetPointsLeft() const { return m_nPointsLeft; }
    const std::vector<CJRadioButton*>& GetRaceButtons() const { return m_RaceButtons; }
    // The attribute list index of each row, in row order.
    std::uint32_t GetRowAttribute(std::uint32_t row) const { return m_Rows[row].attribute; }
    CJButton*     GetPlusButton(std::uint32_t row) const { return m_Rows[row].plus; }
    CJButton*     GetMinusButton(std::uint32_t row) const { return m_Rows[row].minus; }
    std::uint32_t GetRowCount() const { return static_cast<std::uint32_t>(m_Rows.size()); }
    CJStaticText* GetHeader() const { return m_pHeader; }

private:
    struct SRow {
        std::uint32_t  attribute = 0;
        CJStaticText*  label = nullptr;  // children
        CAttributeBar* bar = nullptr;
        CJButton*      plus = nullptr;
        CJButton*      minus = nullptr;
    };
    void UpdateRows();

    CJStaticText*               m_pRaceLabel = nullptr;  // children
    std::vector<CJRadioButton*> m_RaceButtons;           // in race-list order of the playable races
    std::vector<std::uint32_t>  m_RaceOfButton;
    CJStaticText*               m_pHeader = nullptr;
    std::vector<SRow>           m_Rows;                  // sorted by "Sort Priority"
    bool                        m_bRaceChosen = false;
    std::int32_t                m_nPointsLeft = -1;
};

class CAppearancePanel : public CCharacterCreatorPanel {
public:
    CAppearancePanel(CJWindow* parent, CAICharacterProfile* profile);

    bool Validate(CStr& error) override;
    void LoadFromProfile() override;
    void NotifyParent(CJWindow* sender, std::int32_t code) override;

    // Gender from the buttons, head + step wrapped into 0 to 3.
    void StepHead(std::int32_t step);
    void StepColour(std::int32_t step);
    CJTextEdit*    GetNameEdit() const { return m_pNameEdit; }
    CJRadioButton* GetMaleButton() const { return m_pMale; }
    CJRadioButton* GetFemaleButton() const { return m_pFemale; }

private:
    void RebuildPreview();

    CJStaticText*            m_pGenderLabel = nullptr;  // children
    CJRadioButton*           m_pMale = nullptr;
    CJRadioButton*           m_pFemale = nullptr;
    CJButton*                m_pHeadLeft = nullptr;
    CWindowedBrowsableImage* m_pPreview = nullptr;
    CJButton*                m_pHeadRight = nullptr;
    CJButton*                m_pColourLeft = nullptr;
    CJButton*                m_pColourRight = nullptr;
    CJStaticText*            m_pNameLabel = nullptr;
    CJTextEdit*              m_pNameEdit = nullptr;
};

class CRacialTraitPanel : public CCharacterCreatorPanel {
public:
    CRacialTraitPanel(CJWindow* parent, CAICharacterProfile* profile);

    bool Validate(CStr& error) override;
    void Refresh() override;
    void NotifyParent(CJWindow* sender, std::int32_t code) override;

    void SelectRow(std::int32_t row);
    CJDropDownList* GetDropDown() const { return m_pDropDown; }
    bool IsRowEnabled(std::uint32_t row) const { return m_Offered.IsItemEnabled(row); }

private:
    void Fill();

    CJStaticText*     m_pHeader = nullptr;    // a child
    CNamedValueArray  m_Offered;              // (trait name, trait index), greyed when not met
    CJDropDownList*   m_pDropDown = nullptr;  // a child
    std::int32_t      m_nChosenRow = 0;       // the row the player chose last
};

// "Description" and "Restrictions" joined by two spaces (only when both are there).
CStr JoinTraitHoverText(const CStr& description, const CStr& restrictions);
