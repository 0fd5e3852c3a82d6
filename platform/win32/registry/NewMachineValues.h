#pragma once
// What the registry of a new Windows machine holds before any program has run, taken from the
// Linux desktop's own places, so that a program reading its shell folders finds folders the
// desktop shows.
//
// The shell folders of the current user ("Desktop", "Programs", "Startup") are the user's XDG
// folders: the desktop from $XDG_DESKTOP_DIR, else the XDG_DESKTOP_DIR line of
// "user-dirs.dirs" in the configuration home, else "Desktop" in the home folder; Programs is
// "applications" in the data home ($XDG_DATA_HOME, else ~/.local/share) and Startup
// "autostart" in the configuration home ($XDG_CONFIG_HOME, else ~/.config). Those of all
// users ("Common ...") are the same folders for an ordinary user; for the super-user
// (`systemWide`) they are the system's: "/usr/local/share/applications" and
// "/etc/xdg/autostart", and the super-user's own desktop. "ProgramFilesDir" is the data home
// for an ordinary user and "/opt" for the super-user. XDG variables that do not hold an
// absolute path are ignored, as the XDG rules say. A folder that cannot be resolved (no home)
// is left out, never written as an empty or relative path.

#include "platform/win32/registry/RegistryStore.h"

#include <string>
#include <vector>

struct NewMachineValue {
    std::string key;
    std::string name;
    std::string text;
};

// In the order of the root handles (HKEY_CLASSES_ROOT is 0x80000000).
enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users };

// The values of one root, in the order they are added.
std::vector<NewMachineValue> NewMachineValues(RegistryRoot root, bool systemWide);

// Adds them to a root's store as REG_SZ values and makes the folders they name, which always
// exist on Windows; answers whether it added any.
bool AddNewMachineValues(RegistryRoot root, bool systemWide, RegistryStore& store);
