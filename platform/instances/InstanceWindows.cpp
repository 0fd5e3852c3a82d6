// The published windows of the running copies and the messages posted to them.

#include "platform/instances/InstanceManager.h"

#include "platform/instances/InstanceList.h"
#include "platform/win32/system/processes/ProcessId.h"

#include <algorithm>

// Replaces this process's entry for the window, or adds the first one. The result is set inside
// the change function, so it stays false unless that function ran.
bool COXInstanceManager::PublishWindow(DWORD windowId, bool owned, DWORD exStyle, std::string_view title)
{
    if (!m_registered)
        return false;
    bool published = false;
    InstanceList(m_name).Update([&](InstanceListData& data) {
        const DWORD self = GetCurrentProcessId();
        // Both ids must match, since two processes may use the same window id. Erasing before
        // adding keeps one entry per window and moves a republished window to the end of the list.
        std::erase_if(data.windows, [&](const InstanceWindow& window) {
            return window.processId == self && window.windowId == windowId;
        });
        data.windows.push_back({self, windowId, owned, exStyle, std::string(title)});
        published = true;
        return true;
    });
    return published;
}

void COXInstanceManager::WithdrawWindow(DWORD windowId)
{
    if (!m_registered)
        return;
    InstanceList(m_name).Update([&](InstanceListData& data) {
        const DWORD self = GetCurrentProcessId();
        std::erase_if(data.windows, [&](const InstanceWindow& window) {
            return window.processId == self && window.windowId == windowId;
        });
        // Messages still waiting for the window go with it, in the same update; otherwise
        // TakeWindowMessages would later hand out messages for a window already withdrawn.
        std::erase_if(data.messages, [&](const PostedMessage& message) {
            return message.processId == self && message.windowId == windowId;
        });
        return true;
    });
}

std::vector<InstanceWindow> COXInstanceManager::EnumInstanceWindows() const
{
    return InstanceList(m_name).Read().windows;
}

// The sender need not be registered itself. Only the process and window ids of the target are
// used, so a title or style that has changed since the caller listed the windows does no harm.
bool COXInstanceManager::PostWindowMessage(const InstanceWindow& target, UINT message, WPARAM wParam,
                                           LPARAM lParam) const
{
    bool posted = false;
    InstanceList(m_name).Update([&](InstanceListData& data) {
        // Looked up again inside the update, because the window may have been withdrawn since the
        // caller got its copy. In that case nothing is queued and the result is false.
        const bool published = std::any_of(data.windows.begin(), data.windows.end(), [&](const InstanceWindow& window) {
            return window.processId == target.processId && window.windowId == target.windowId;
        });
        if (!published)
            return false;
        data.messages.push_back({target.processId, target.windowId, message, wParam, lParam});
        posted = true;
        return true;
    });
    return posted;
}

// Copies this process's messages out in the order they were posted and erases them in the same
// update, so a second call does not return them again. Messages for other processes stay queued.
std::vector<InstanceWindowMessage> COXInstanceManager::TakeWindowMessages()
{
    std::vector<InstanceWindowMessage> taken;
    if (!m_registered)
        return taken;
    InstanceList(m_name).Update([&](InstanceListData& data) {
        const DWORD self = GetCurrentProcessId();
        for (const PostedMessage& message : data.messages) {
            if (message.processId == self)
                taken.push_back({message.windowId, message.message, message.wParam, message.lParam});
        }
        std::erase_if(data.messages, [self](const PostedMessage& message) { return message.processId == self; });
        // With nothing taken the list is unchanged, and the change function says so.
        return !taken.empty();
    });
    return taken;
}
