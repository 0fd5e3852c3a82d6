#pragma once
// A machine of its own in one folder: the file "win32-machine.txt" at the top of a folder
// names the folders in which the stand-ins keep that machine's state (the registry store, the
// Windows folder, the temporary folder, the list of running copies, the user's desktop
// folders). A program whose file lies anywhere below such a folder belongs to that machine,
// as an installed program belongs to the computer it is installed on: the process entry puts
// the machine's folders into the environment before the program starts, so that the program
// and every program it starts (an uninstaller's second phase, for one) see the same machine
// whatever environment it was started from.
//
// The file: lines "NAME=folder", NAME one of `kMachineVariables`; a relative folder is taken
// from the machine folder. Other lines are ignored: the file can point the stand-ins at
// folders, and set nothing else (no loader or shell variable). The nearest such file above
// the program counts; none found changes nothing. It counts only when no other user can have
// chosen it: the file (not a link) and every folder from its own down to the program's (no
// link among them) belong to the user running the program or to root, and neither their group
// nor others may write them. Otherwise it is ignored and the user's own folders serve, as
// without one. Main thread, before other threads start.

#include <string>
#include <utility>
#include <vector>

extern const char* const kMachineVariables[8];

using MachineSettings = std::vector<std::pair<std::string, std::string>>;

// The settings of the machine that `programPath` lies in (absolute folders), empty when no
// folder above it holds a machine file, or when the nearest one is not trusted as above.
MachineSettings FindMachineSettings(const std::string& programPath);

// Puts the settings of the running program's machine into the environment (replacing what
// was there). Called by the process entry.
void JoinProgramsMachine();
