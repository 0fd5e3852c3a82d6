#include "rpg/screens/creation/CharacterSheetPanel.h"

CCharacterSheetPanel::CCharacterSheetPanel(CJWindow* parent, CAICharacterProfile* profile)
    : CCharacterCreatorPanel(parent, profile)
{
    SetMargin(0);
}
