#pragma once
// The setup role's main sequence: where the product goes, whether the version may be
// installed, what the previous installation chose, whether the setup's own files are whole;
// then the wizard (or, silent, the installation itself), the maker's after-install page and
// the product's start when asked for.

#include <string>

// 0 after the installation ran; 1 when the user declined the version question or left the
// wizard other than by its last page; `kSetupFailed` when the installation could not be done
// (having written nothing; a message box said why).
constexpr int kSetupFailed = 2;
int RunSetup();
// The folder of an installed copy, or empty text.
std::string FindInstalledFolder();
// Shows the damaged-setup message, opens the maker's home page and ends the process with 1.
[[noreturn]] void AbortDamagedSetup();
