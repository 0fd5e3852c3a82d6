#pragma once
// CJTabControl: shows one page window at a time under a strip of tabs, one per page, labelled
// with the page's caption. Clicking a tab or Ctrl+Tab (Ctrl+Shift+Tab backwards) switches pages
// with the switch sound. Tabs that do not fit overlap evenly so the last ends at the right
// edge. With tabs hidden the pages fill the control and nothing switches them but calls.

#include "rpg/windows/base/Window.h"

#include <vector>

class CJTabControl : public CJWindow {
public:
    explicit CJTabControl(CJWindow* parent);

    void Draw(COffsetClippedProxyFrame& frame) override;
    bool MouseDown(std::int32_t button, POINT point) override;
    bool Key(std::uint32_t code) override;
    void SetRect(const RECT& rect) override;

    std::uint32_t AddPage(CJWindow* page);
    void          SetShowTabs(bool show);
    void          SelectTab(std::uint32_t index);
    void          SelectNextTab();
    void          SelectPreviousTab();
    bool          HasNextTab() const { return m_nSelected + 1 < m_pages.size(); }
    bool          HasPreviousTab() const { return m_nSelected != 0; }
    CJWindow*     FindPage(const CStr& name) const { return FindChildByName(name); }
    void          FitToPages();

    std::uint32_t GetSelectedPage() const { return m_nSelected; }
    std::int32_t  GetTabHeight() const { return m_nTabHeight; }
    const RECT&   GetTabRect(std::uint32_t index) const { return m_tabs[index]; }
    std::int32_t  GetTabOverlap() const { return m_nOverlap; }

private:
    void LayOutTabs();
    // Switches to the page with the sound, when it is not the selected one.
    void SwitchWithSound(std::uint32_t index);
    std::int32_t ShownTabHeight() const;

    bool                   m_bShowTabs = true;
    std::vector<CJWindow*> m_pages;  // owned: children, through the tree
    std::vector<RECT>      m_tabs;
    std::int32_t           m_nTabHeight = 0;
    std::uint32_t          m_nSelected = 0;
    std::int32_t           m_nOverlap = 0;
};
