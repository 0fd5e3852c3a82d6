#pragma once
// CQuestLogWindow, CQuestLogPage
//
// The quest log: the character window's page that lists the quests of the game from this
// machine's copy of the quest progress (GetClientQuestStatusManager), in three pages switched by
// the option buttons "Active", "Completed" and "Failed". A page lists, most recently changed
// first, each quest of its status code with its title and the journal texts of its activated
// states in activation order, each behind a bullet; on the active page all but the current state
// are dimmed. A sub-quest right below its parent or a sibling sits 2 pixels below it, other
// quests 10. A state index the quest no longer has (a quest file changed after the game was
// saved) is skipped. The page scrolls when its list is taller than the page. A page traces what
// it draws as "quest log: <page>: <quest>: <state>: ...; <quest>..." (ShownTextTrace.h) the
// first time and whenever it changes.
//
// Contract: main thread only; the log only reads the progress.

#include "rpg/windows/base/Window.h"

#include <cstdint>
#include <string>

class CJTabControl;

class CQuestLogPage : public CJWindow {
public:
    CQuestLogPage(CJWindow* parent, std::uint32_t statusCode);

    void Draw(COffsetClippedProxyFrame& frame) override;

private:
    void TraceWhenChanged(const std::string& shown);

    std::uint32_t m_nStatusCode;  // the code of the quests listed
    std::string   m_LastTraced;   // the drawn texts last traced
    bool          m_bTraced = false;
};

// At most one quest log exists; GetOpen answers it (null when none).
class CQuestLogWindow : public CJWindow {
public:
    explicit CQuestLogWindow(CJWindow* parent);
    ~CQuestLogWindow() override;

    static CQuestLogWindow* GetOpen();

    CJTabControl& GetPages() { return *m_pPages; }

private:
    void SelectPage(std::int32_t page);

    CJTabControl* m_pPages;  // a child
};
