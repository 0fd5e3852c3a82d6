#pragma once
// CQuestStateRefProperty: a 32-bit member holding the index of one state of a quest, carried in
// text and files by the state's "Debug/ID". The quest is the one whose index in the quest list
// another 32-bit member of the same object holds; it is fetched (and so loaded) from the quest
// list. With no quest at all the list of states is empty.
//
// Contract: shared by every instance of its class; main thread only.

#include "rpg/core/properties/references/ListItemRefProperty.h"

#include <cstdint>

class CQuestStateRefProperty : public CListItemRefProperty {
public:
    CQuestStateRefProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t questIndexOffset)
        : CListItemRefProperty(name, fieldOffset, 4, 1, nullptr, nullptr), m_nQuestIndexOffset(questIndexOffset)
    {
    }

    // The state list of the quest that the holder's quest-index member names.
    CVirtualArrayBase* GetList(const void* holder) const override;
    CProperty*         Clone() const override { return new CQuestStateRefProperty(*this); }

private:
    std::uint32_t m_nQuestIndexOffset;  // of the member holding the quest's index
};
