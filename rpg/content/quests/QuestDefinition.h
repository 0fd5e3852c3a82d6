#pragma once
// CQuestStateDefinition, CQuestStateList, CQuestDefinition and the quest list
//
// A quest is designer data: its title ("Name"), its journal entries ("States", in the order the
// designer wrote them; a state is known by its position) and the quest it is a sub-quest of
// ("Sub-Quest of", an index in the quest list; 0, the list's first quest, and the quest itself
// both mean "none"). Files are "<Name>.Quest.txt" below "Resources". The state list is the view
// through which references name a state by its "Debug/ID".
//
// Contract: the quest list lives for the run and owns its quests; a quest owns its states.
// Main thread only.

#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/core/text/LocalizedText.h"

#include <cstdint>

class CQuestStateDefinition : public CObject {
    DECLARE_CLASS_INFO(CQuestStateDefinition)

public:
    ~CQuestStateDefinition() override { DestroyOwnFields(); }

    const CLocalizedText& GetText() const { return m_Text; }
    const CStr&           GetID() const { return m_ID; }
    // The translated text, or "(empty state)".
    void GetDescription(CStr& out, const char* word) const override;

private:
    CLocalizedText m_Text;  // "Text"
    CStr           m_ID;    // "Debug/ID"
};

class CQuestDefinition;

// The states of one quest, named by their "Debug/ID" and labelled with their text.
class CQuestStateList : public CVirtualArray {
public:
    explicit CQuestStateList(CQuestDefinition& quest) : m_Quest(quest) {}

    const char*   GetItemName(std::uint32_t index) const override;
    void          GetItemLabel(CStr& label, std::uint32_t index) const override;
    std::uint32_t GetCount() const override;
    bool          HoldsObjects() const override { return true; }
    CObject*      GetItem(std::uint32_t index) override;
    // Appends a state at its defaults; its index.
    std::uint32_t AddItem(const char* name) override;

private:
    CQuestDefinition& m_Quest;
};

class CQuestDefinition : public CObject {
    DECLARE_CLASS_INFO(CQuestDefinition)

public:
    CQuestDefinition() : m_StateList(*this) {}
    ~CQuestDefinition() override { DestroyOwnFields(); }

    const CLocalizedText&        GetName() const { return m_Name; }
    std::uint32_t                GetStateCount() const { return m_nStates; }
    // Null past the end.
    const CQuestStateDefinition* GetState(std::uint32_t index) const
    {
        return index < m_nStates ? m_States[index] : nullptr;
    }
    // The parent's index in the quest list, 0 when none; `ownIndex` is this quest's index.
    std::uint32_t GetParent(std::uint32_t ownIndex) const
    {
        return m_nSubQuestOf == ownIndex ? 0 : m_nSubQuestOf;
    }
    CQuestStateList& GetStateList() { return m_StateList; }
    // Appends a state at its defaults; its index.
    std::uint32_t AppendState();

private:
    friend class CQuestStateList;

    CLocalizedText          m_Name;                   // "Name"
    CQuestStateDefinition** m_States = nullptr;       // "States", owned
    std::uint32_t           m_nStates = 0;
    std::uint32_t           m_nStatesCapacity = 0;
    std::uint32_t           m_nSubQuestOf = 0;        // "Sub-Quest of", quest list index
    CQuestStateList         m_StateList;
};

// The quest list; it takes its folder on first use.
CNamedResourceList<CQuestDefinition>& GetQuestList();
