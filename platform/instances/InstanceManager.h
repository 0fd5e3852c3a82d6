#pragma once
// COXInstanceManager: the list of running copies of a program, shared by every process that
// registers under the same name.
//
// Constructing the manager adds the calling process to the list; destroying it removes the
// process again. The list is a small text file guarded by a lock file (InstanceList.h), so any
// process may read and change it; entries of processes that have ended (or whose id now
// belongs to a later process) are pruned on every access, so a crashed copy never stays
// listed. A list already holding `maxInstances` live entries takes no further registrations.
//
// Beside the list, a copy may publish its top-level windows; any process may enumerate them
// and post messages to them, which the owning copy collects with `TakeWindowMessages` and
// hands to its windows. `EndInstance` ends a listed copy, after checking the executable that
// the process really runs, not only its entry in the list.
//
// A list that cannot be reached (an unwritable folder) reads as empty and takes nothing.
// One manager per process and name; main thread only. The file lock makes concurrent
// processes safe.

#include "platform/win32/Win32Types.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// A top-level window that a running copy published.
struct InstanceWindow {
    DWORD       processId = 0;
    DWORD       windowId  = 0;      // chosen by the publishing copy
    bool        owned     = false;  // has an owner window
    DWORD       exStyle   = 0;      // extended window style bits
    std::string title;
};

// A message posted to one of this process's published windows.
struct InstanceWindowMessage {
    DWORD  windowId = 0;
    UINT   message  = 0;
    WPARAM wParam   = 0;
    LPARAM lParam   = 0;
};

class COXInstanceManager {
public:
    COXInstanceManager(const char* name, DWORD maxInstances);
    ~COXInstanceManager();

    COXInstanceManager(const COXInstanceManager&) = delete;
    COXInstanceManager& operator=(const COXInstanceManager&) = delete;

    // Live processes in the list, this one included when it could register.
    DWORD GetNumberOfInstances() const;
    // Their process ids, in the order they registered.
    void  GetInstanceCollection(std::vector<DWORD>& processIds) const;
    bool  IsRegistered() const { return m_registered; }

    // This process's windows. Publishing an id again replaces its entry.
    bool  PublishWindow(DWORD windowId, bool owned, DWORD exStyle, std::string_view title);
    void  WithdrawWindow(DWORD windowId);
    // Every published window of the listed copies, in the order they were published.
    std::vector<InstanceWindow> EnumInstanceWindows() const;
    // Queues a message for a published window; false when that window is not published.
    bool  PostWindowMessage(const InstanceWindow& window, UINT message, WPARAM wParam, LPARAM lParam) const;
    // Removes and answers the messages queued for this process's windows, oldest first.
    std::vector<InstanceWindowMessage> TakeWindowMessages();

    // Ends the listed process `processId` at once, when it really is a copy: its entry is
    // live (same start time and executable file as when it registered) and the file it runs
    // holds the same bytes as this process's own program, or is named (in any letter case)
    // like one of `programNames`. Never ends this process. True when it was ended.
    bool  EndInstance(DWORD processId, std::initializer_list<std::string_view> programNames) const;

private:
    std::string m_name;
    bool        m_registered = false;
};
