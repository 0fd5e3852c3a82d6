#pragma once
// CCharacterSkillsWindow: the character window's skills page. At its top: the character level,
// the experience points (with what the next level needs), the skill points gained per level and
// the unspent skill points. Below: the skill tree as up to four rows of picture buttons, the
// top-level skills first and under a pressed button the children of its skill, joined by grey
// connector lines. A "+" button buys one upgrade of a skill of value type 0 (the server charges
// it by the spending levels and the tag-skill rule); a click on a spell selects it as the active
// skill, and a spell with a value can be dragged onto the quick item bar.
//
// Both requests go to the server as remote calls ("...Server_HandleBuySkillMessageFromClient",
// "...Server_HandleSelectSkillMessageFromClient"); the page shows the server's answer through
// the local sheet. Bad input: a request from a player without a character profile, or naming a
// skill this side lacks, changes nothing. Main thread only.

#include "rpg/windows/base/PanelWindow.h"
#include "rpg/windows/controls/Button.h"

#include <cstdint>
#include <vector>

class CJStaticText;
class CMessageBlock;

// A skill's picture: a button of its row's radio group, draggable while the skill is a spell
// with a value.
class CSkillPictureButton : public CJRadioButton {
public:
    CSkillPictureButton(CJWindow* parent, CJButton* group, std::uint32_t skill);

    bool OnMouseDrag(POINT point, POINT movement, std::uint32_t buttons, CSequence** cursor) override;
    void OnMouseRelease(POINT point, std::uint32_t buttons) override;
    void OnCaptureCancelled(std::uint32_t buttons) override;

    std::uint32_t GetSkill() const { return m_nSkill; }
    void          SetDraggable(bool draggable);
    bool          IsDraggable() const { return m_bDraggable; }

private:
    std::uint32_t m_nSkill;
    bool          m_bDraggable = false;
};

struct CSkillButtonEntry {
    std::uint32_t        skill = 0;
    CSkillPictureButton* picture = nullptr;  // a child of the page
    CJButton*            upgrade = nullptr;  // a child of the picture; null unless value type 0
    CJStaticText*        value = nullptr;    // a child of the picture
};

struct CSkillButtonRow {
    std::int32_t                   index = 0;
    std::int32_t                   parentEntry = -1;  // the entry of the row above; -1 for none
    std::int32_t                   offset = 0;        // pixels right of the page's margin
    std::vector<CSkillButtonEntry> entries;
};

class CCharacterSkillsWindow : public CJPanelWindow {
public:
    static constexpr std::int32_t kButtonWidth = 58;
    static constexpr std::int32_t kButtonHeight = 72;
    static constexpr std::int32_t kGap = 4;
    static constexpr std::int32_t kRowGap = 35;
    static constexpr std::int32_t kBandWidth = (kButtonWidth + kGap) * 6 - kGap;
    static constexpr std::int32_t kRowCount = 4;

    explicit CCharacterSkillsWindow(CJWindow* parent);

    void Refresh();
    void Draw(COffsetClippedProxyFrame& frame) override;

    // Opens the skill's path from the top row down, pressing its button; answers its row.
    std::int32_t SelectSkillPath(std::uint32_t skill);
    void         FillRow(std::int32_t row, std::uint32_t parentSkill);
    void         OnUpgradeButton(std::uint32_t skill);
    void         OnSpellButton(std::uint32_t skill);
    void         OnBranchButton(std::int32_t row, std::int32_t entry);

    const CSkillButtonRow& GetRow(std::int32_t row) const { return m_Rows[static_cast<std::size_t>(row)]; }
    CJStaticText* GetExperienceLabel() const { return m_pExperience; }
    CJStaticText* GetSkillPointsLabel() const { return m_pSkillPoints; }

    static void SendSelectSkill(std::uint32_t skill);
    static void SendBuySkill(std::uint32_t skill);
    static void Server_HandleSelectSkillMessageFromClient(CMessageBlock& block);
    static void Server_HandleBuySkillMessageFromClient(CMessageBlock& block);

private:
    // A caption below `above` (the top-left without one) and its value label; `above` becomes the caption.
    CJStaticText* AddValueLine(const char* caption, const char* initial, CJWindow*& above);
    void          AddSkillButton(std::int32_t row, std::uint32_t skill);
    void          UpdateSkillButton(CSkillButtonEntry& entry);
    void          EmptyRow(CSkillButtonRow& row);
    // A branch button's click: the row and entry that show the skill.
    void          OnBranchSkill(std::uint32_t skill);

    CJStaticText* m_pLevel = nullptr;  // children
    CJStaticText* m_pExperience = nullptr;
    CJStaticText* m_pPerLevel = nullptr;
    CJStaticText* m_pSkillPoints = nullptr;
    std::int32_t  m_nLeft = 0;
    std::int32_t  m_nFirstRowTop = 0;
    CSkillButtonRow m_Rows[kRowCount];
};
