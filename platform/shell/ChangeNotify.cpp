/*
 * Appends the event and flags to one process-wide list, which grows until cleared; the items are
 * ignored.
 */
#include "platform/shell/ChangeNotify.h"

namespace {

std::vector<ShellChangeRecord> g_records;

} // namespace

void SHChangeNotify(LONG eventId, UINT flags, const void* /*item1*/, const void* /*item2*/)
{
    g_records.push_back({eventId, flags});
}

// Returns the live list, so later notifications and clears show through the reference.
const std::vector<ShellChangeRecord>& ShellChangeNotifications() { return g_records; }

void ClearShellChangeNotifications() { g_records.clear(); }
