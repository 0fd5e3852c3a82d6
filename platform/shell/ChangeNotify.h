#pragma once
// Shell change notifications. Nothing on Linux listens for them, so each is recorded for
// the tests to read. Main thread only.

#include "platform/win32/Win32Types.h"

#include <vector>

constexpr LONG SHCNE_ASSOCCHANGED = 0x08000000;
constexpr UINT SHCNF_IDLIST       = 0x0000;

void SHChangeNotify(LONG eventId, UINT flags, const void* item1, const void* item2);

struct ShellChangeRecord {
    LONG eventId;
    UINT flags;
};
const std::vector<ShellChangeRecord>& ShellChangeNotifications();
void ClearShellChangeNotifications();
