/*
 * Registers the calling process in the shared list on construction and takes it out again on
 * destruction. No copy of the list is kept: each call opens it anew by name, so counts and ids are
 * those of that moment and may differ between two calls.
 */
#include "platform/instances/InstanceManager.h"

#include "platform/instances/InstanceList.h"
#include "platform/win32/system/processes/ProcessId.h"

#include <algorithm>

COXInstanceManager::COXInstanceManager(const char* name, DWORD maxInstances)
    : m_name(name ? name : "")
{
    const std::optional<ProcessIdentity> self = ReadProcessIdentity(GetCurrentProcessId());
    if (!self)
        return;
    InstanceList(m_name).Update([&](InstanceListData& data) {
        // An entry already under this process id is dropped before counting, so the process does
        // not take up two places. With a limit of 1, one other live copy is enough to refuse.
        std::erase_if(data.processes, [](const InstanceEntry& entry) { return entry.processId == GetCurrentProcessId(); });
        if (data.processes.size() >= maxInstances)
            return false;
        data.processes.push_back({GetCurrentProcessId(), *self, ReadProcessExecutable(GetCurrentProcessId())});
        m_registered = true;
        return true;
    });
}

COXInstanceManager::~COXInstanceManager()
{
    // A copy that was refused has no entry, so it leaves the list alone.
    if (!m_registered)
        return;
    InstanceList(m_name).Update([](InstanceListData& data) {
        const DWORD self = GetCurrentProcessId();
        std::erase_if(data.processes, [self](const InstanceEntry& entry) { return entry.processId == self; });
        std::erase_if(data.windows, [self](const InstanceWindow& window) { return window.processId == self; });
        std::erase_if(data.messages, [self](const PostedMessage& message) { return message.processId == self; });
        return true;
    });
}

DWORD COXInstanceManager::GetNumberOfInstances() const
{
    return static_cast<DWORD>(InstanceList(m_name).Read().processes.size());
}

void COXInstanceManager::GetInstanceCollection(std::vector<DWORD>& processIds) const
{
    processIds.clear();
    for (const InstanceEntry& entry : InstanceList(m_name).Read().processes)
        processIds.push_back(entry.processId);
}
