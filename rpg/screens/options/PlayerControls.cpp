#include "rpg/screens/options/PlayerControls.h"

void CPlayerControls::Update(bool, CMessageBlock*) {}
