#pragma once
// The three pages of the character creator and the panels of page 1.
//
// Page 1 holds CPregeneratedCharacterPanel (a ready-made character or an imported character
// file, or "Custom") and CCreationPreviewPanel (the working character, alive). Page 2 holds the
// race, appearance and racial trait panels, page 3 the trait, spirit and tag skill panels.
// The panels reach the creator through CCharacterCreatorWindow::GetOpen. Main thread only.

#include "rpg/core/arrays/NamedValueArray.h"
#include "rpg/screens/creation/CharacterCreatorPanel.h"

#include <cstdint>
#include <memory>

class CJButton;
class CJLatchingPictureButton;
class CJListBox;
class CModelPreview;
class CStringList;
class CWindowedBrowsableImage;

// Page `index` (0 to 2) with its panels, made under `parent` (which gives it its skin).
CCharacterCreatorPage* MakeCharacterCreatorPage(std::uint32_t index, CJWindow* parent, CAICharacterProfile* profile);

class CPregeneratedCharacterPanel : public CCharacterCreatorPanel {
public:
    CPregeneratedCharacterPanel(CJWindow* parent, CAICharacterProfile* profile);
    ~CPregeneratedCharacterPanel() override;

    void NotifyParent(CJWindow* sender, std::int32_t code) override;

    bool HasSelection() const;
    // A copy of the selected character's profile, or null when it cannot be read.
    std::unique_ptr<CAICharacterProfile> TakeSelectedProfile() const;
    // 0: ready-made characters, 1: character files.
    std::int32_t GetMode() const { return m_nMode; }
    void         SetMode(std::int32_t mode);
    CJListBox*   GetList() const { return m_pList; }
    CJButton*    GetCustomButton() const { return m_pCustomButton; }

private:
    void ShowSelectedForALook();

    CJLatchingPictureButton*     m_pPregeneratedTab = nullptr;  // children
    CJLatchingPictureButton*     m_pImportTab = nullptr;
    std::unique_ptr<CStringList> m_pFileNames;                  // made on the first "Import"
    CNamedValueArray             m_ReadyMade;
    CJListBox*                   m_pList = nullptr;             // a child
    CJButton*                    m_pCustomButton = nullptr;     // a child
    std::int32_t                 m_nMode = 0;
};

// The page-1 character panel of a page, or null.
CPregeneratedCharacterPanel* FindCharacterPanel(CCharacterCreatorPage& page);

// A browsable image that shows the working character's model playing "CreationIdle", with its
// head and colour, sized 156 x 196 with its anchor at (78, 156); nothing without a race.
// `keepRotation` hands the old entity's turn to the new one.
void ShowCharacterPreview(CWindowedBrowsableImage& image, CAICharacterProfile& profile, bool keepRotation);

class CCreationPreviewPanel : public CCharacterCreatorPanel {
public:
    CCreationPreviewPanel(CJWindow* parent, CAICharacterProfile* profile);

    void LoadFromProfile() override;
    CWindowedBrowsableImage* GetPreview() const { return m_pPreview; }

private:
    CWindowedBrowsableImage* m_pPreview = nullptr;  // a child
};
