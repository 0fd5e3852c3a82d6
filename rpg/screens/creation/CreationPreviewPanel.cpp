/*
 * Shows the character as a posed model, building a new preview from its race and gender each time
 * rather than altering the old one. The panel calls this on every load and does not keep the
 * rotation.
 */
#include "rpg/screens/creation/CharacterCreatorPages.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/ModelPreview.h"
#include "rpg/rules/character/Race.h"
#include "rpg/windows/views/BrowsableImageView.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

void ShowCharacterPreview(CWindowedBrowsableImage& image, CAICharacterProfile& profile, bool keepRotation)
{
    // Race index 0 counts as no race and leaves the image empty.
    const CRace* race = profile.GetRaceIndex() != 0 ? profile.GetRace() : nullptr;
    if (!race) {
        image.SetImage(nullptr);
    } else {
        float angle = 0.0f;
        auto* old = dynamic_cast<CModelPreview*>(image.GetImage());
        const bool turned = keepRotation && old;
        // The angle has to be read before SetImage replaces the old preview.
        if (turned) angle = old->GetRotation();
        auto* preview = new CModelPreview(&GetModelList(), race->GetCharacterModelIndex(profile.GetGender()), "CreationIdle");
        preview->SetDrawFull(false);
        preview->SetFixedBounds(true);
        if (turned) preview->SetRotation(angle);
        // The head is updated on the entity before the preview is shown; a preview without an
        // entity skips this.
        if (CEntityBase* entity = preview->GetEntity()) profile.UpdateHeadModel(entity, false);
        image.SetImage(preview);
    }
    // Set for the empty image too; x 78 is half the width of 156.
    image.SetSize(156, 196);
    image.SetFixedPosition(78, 156);
}

CCreationPreviewPanel::CCreationPreviewPanel(CJWindow* parent, CAICharacterProfile* profile)
    : CCharacterCreatorPanel(parent, profile)
{
    SetSize(260, 384);
    m_pPreview = new CWindowedBrowsableImage(this);
    m_pPreview->SetClickable(false);
    AddChildAtBack(m_pPreview, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    m_pPreview->SetRectXYWH(51, 83, 156, 196);
}

void CCreationPreviewPanel::LoadFromProfile() { ShowCharacterPreview(*m_pPreview, *GetProfile(), false); }
