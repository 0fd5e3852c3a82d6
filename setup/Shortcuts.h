#pragma once
// The product's shortcuts: a shell link written for a target, recorded in the install log so
// that a later setup or the uninstaller can delete it.

#include "platform/win32/system/Com.h"

#include <string>

// Saves a link at `linkPath` to `target` (a full path, possibly in double quotes, which are
// dropped) with an empty description, the normal show command, no arguments and no working
// folder. Answers the save's status (negative on failure); only a saved link is logged.
HRESULT CreateShortcut(const std::string& target, const std::string& linkPath);
