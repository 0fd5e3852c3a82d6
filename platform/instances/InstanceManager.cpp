#include "platform/instances/InstanceManager.h"

#include "platform/instances/InstanceList.h"

#include <unistd.h>

#include <algorithm>

namespace {

DWORD OwnProcessId() { return static_cast<DWORD>(::getpid()); }

} // namespace

COXInstanceManager::COXInstanceManager(const char* name, DWORD maxInstances)
    : m_name(name ? name : "")
{
    const std::optional<ProcessIdentity> self = ReadProcessIdentity(OwnProcessId());
    if (!self)
        return;
    InstanceList(m_name).Update([&](InstanceListData& data) {
        std::erase_if(data.processes, [](const InstanceEntry& entry) { return entry.processId == OwnProcessId(); });
        if (data.processes.size() >= maxInstances)
            return false;
        data.processes.push_back({OwnProcessId(), *self, ReadProcessExecutable(OwnProcessId())});
        m_registered = true;
        return true;
    });
}

COXInstanceManager::~COXInstanceManager()
{
    if (!m_registered)
        return;
    InstanceList(m_name).Update([](InstanceListData& data) {
        const DWORD self = OwnProcessId();
        std::erase_if(data.processes, [self](const InstanceEntry& entry) { return entry.processId == self; });
        std::erase_if(data.windows, [self](const PublishedWindow& window) { return window.processId == self; });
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
