/*
 * Puts back the starting values given in SetupState.h; a field added there needs its line here as
 * well.
 */
#include "setup/SetupState.h"

void SetupState::Reset()
{
    installFolder.clear();
    setupFolder.clear();
    groupName.clear();
    freshInstall      = false;
    upgrade           = false;
    allUsers          = false;
    silent            = false;
    addDesktopIcon    = true;
    autoStart         = false;
    agreementAccepted = false;
    runAfterInstall   = false;
    newVersion        = {};
}
