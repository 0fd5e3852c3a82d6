#pragma once
// InstanceList: the shared file behind one instance name, read and rewritten under a lock.
//
// Files, in the instances folder (see `InstanceListFolder`):
//   <name>.lock   an empty file; holders take an exclusive flock on it for each access
//   <name>.list   the entries, one a line, replaced as a whole (written aside, then renamed),
//                 so a process that dies mid-write leaves the previous list:
//     P <pid> <start time> <device> <inode> <executable path>
//     W <pid> <window id> <owned 0|1> <extended style, hex> <title>
//     M <pid> <window id> <message> <wParam> <lParam>
// Unknown or malformed lines are dropped. Every access first prunes the entries of processes
// whose identity (`ProcessIdentity`) no longer matches, with their windows and messages. An
// access that leaves the list empty removes both files (the lock file while holding it; a
// holder checks after locking that the path still names the file it locked).
// Internal to platform/instances.

#include "platform/instances/InstanceManager.h"
#include "platform/instances/ProcessIdentity.h"
#include "platform/win32/Win32Types.h"

#include <functional>
#include <string>
#include <vector>

struct InstanceEntry {
    DWORD           processId = 0;
    ProcessIdentity identity;
    std::string     executable;
};

struct PostedMessage {
    DWORD  processId = 0;
    DWORD  windowId  = 0;
    UINT   message   = 0;
    WPARAM wParam    = 0;
    LPARAM lParam    = 0;
};

struct InstanceListData {
    std::vector<InstanceEntry>  processes;
    std::vector<InstanceWindow> windows;
    std::vector<PostedMessage>  messages;
};

// The folder of the lists: $PLATFORM_INSTANCES_DIR (created owner-only when missing), else
// "platform-instances" in the user's private folder (PrivateFolder.h); empty when there is
// none, and then every access fails. Its files are opened without following links and only
// when they are plain files.
std::string InstanceListFolder();

class InstanceList {
public:
    explicit InstanceList(const std::string& name);

    // Reads the pruned list under the lock, lets `change` edit it, and writes it back when
    // `change` answers true (or pruning removed something). False when the list could not be
    // locked or written.
    bool Update(const std::function<bool(InstanceListData&)>& change) const;

    // The pruned list; empty when it cannot be read.
    InstanceListData Read() const;

    const std::string& ListPath() const { return m_listPath; }

private:
    std::string m_lockPath;
    std::string m_listPath;
};

// The text form of the list, and back (used by the file and by tests).
std::string      FormatInstanceList(const InstanceListData& data);
InstanceListData ParseInstanceList(const std::string& text);
