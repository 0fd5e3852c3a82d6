#pragma once
// CCharacterSheetPanel: the character creator's right-hand panel, which shows the working
// character as it grows. Main thread only.

#include "rpg/screens/creation/CharacterCreatorPanel.h"

class CCharacterSheetPanel : public CCharacterCreatorPanel {
public:
    CCharacterSheetPanel(CJWindow* parent, CAICharacterProfile* profile);
};
