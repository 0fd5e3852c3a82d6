#pragma once
// Removing the product: its registry entries, the image types it took, what its install logs
// list (shortcuts, folders, files), the install folder, and the fixed shortcut names in the
// shell folders of all users and of every user profile. Reports nothing; every step runs
// whatever the earlier ones achieved.

#include <string>

// `folder` is the install folder, ending with a separator.
void Uninstall(const std::string& folder);
