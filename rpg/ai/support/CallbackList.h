#pragma once
// CCallbackList: one callback that calls several, so that one click can reach several handlers.
//
// Invoking calls every member in order. The list is enabled when every member is (an empty list
// is) and decides enabling when any member does (an empty list does not). The list owns its
// members and deletes them, the last first. Main thread only.

#include "rpg/core/objects/links/Callback.h"

#include <cstdint>
#include <vector>

class CCallbackList : public CCallback {
public:
    explicit CCallbackList(CCallback* first = nullptr);
    ~CCallbackList() override;
    CCallbackList(const CCallbackList&) = delete;
    CCallbackList& operator=(const CCallbackList&) = delete;

    // Takes ownership (null is ignored); the room grows by a fifth, at least by one.
    void          Append(CCallback* callback);
    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(m_Callbacks.size()); }

    void Invoke() override;
    bool IsEnabled() const override;
    bool DecidesEnabled() const override;

private:
    std::vector<CCallback*> m_Callbacks;
};
