#pragma once
// Item sources, a notice-counting parent and the fixture that holds one for the list tests.

#include "rpg/core/text/StringList.h"
#include "rpg/windows/lists/ListSource.h"
#include "rpg/windows/base/Window.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"

#include <string>
#include <utility>
#include <vector>

// A tree of named nodes; node 0 is the root, each other node names its parent.
class CTreeSource : public CJListSource {
public:
    explicit CTreeSource(std::vector<std::pair<std::string, std::int32_t>> nodes) : m_nodes(std::move(nodes)) {}

    std::int32_t GetRootId() override { return 0; }
    std::int32_t GetParentId(std::int32_t id) override { return m_nodes[id].second; }
    void GetName(CStr& out, std::int32_t id) override { out = CStr(m_nodes[id].first.c_str()); }
    void GetDisplayText(CStr& out, std::int32_t id) override { GetName(out, id); }
    void GetPath(CStr& out, std::int32_t id) override { GetName(out, id); }
    std::uint32_t GetChildCount(std::int32_t id) override
    {
        std::uint32_t count = 0;
        for (std::size_t i = 1; i < m_nodes.size(); ++i) count += m_nodes[i].second == id;
        return count;
    }
    std::int32_t GetChild(std::int32_t id, std::uint32_t index) override
    {
        for (std::size_t i = 1; i < m_nodes.size(); ++i)
            if (m_nodes[i].second == id && index-- == 0) return static_cast<std::int32_t>(i);
        return -1;
    }
    CVirtualArrayBase* GetArray() override { return nullptr; }
    bool IsItemEnabled(std::int32_t id) override { return !disabled || id == 0; }

    bool disabled = false;

private:
    std::vector<std::pair<std::string, std::int32_t>> m_nodes;
};

// Counts the notices of its children by code.
class CNoticeCounter : public CJWindow {
public:
    explicit CNoticeCounter(CJWindow* parent) : CJWindow(parent, "Counter") {}
    void NotifyParent(CJWindow* sender, std::int32_t code) override
    {
        if (!sender) return;
        if (code == kNotifyChanged) ++changes;
        if (code == kNotifyClicked) ++activations;
    }
    int changes = 0, activations = 0;
};

inline void FillList(CStringList& list, const std::vector<const char*>& names)
{
    list.UnloadAll();
    for (const char* name : names) list.AddItem(name);
}

// A toolkit screen with a notice-counting parent over all of it for the lists under test, and
// the names they show.
class ListTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        m_parent = new CNoticeCounter(m_screen);
        m_parent->SetRect({0, 0, 800, 600});
        m_screen->AddChildAtTop(m_parent, 0, nullptr, 0, 0, kPlaceNoGrow);
    }
    CNoticeCounter* m_parent = nullptr;
    CStringList     m_names;
};
