/*
 * Gives CPlayerControls an Update that ignores its arguments and does nothing.
 */
#include "rpg/screens/PlayerControls.h"

void CPlayerControls::Update(bool, CMessageBlock*) {}
