#pragma once
// CCharacterListHolder
//
// An ordered list of characters that keeps itself free of deleted ones: it subscribes to every
// character it holds and drops a character (every entry of it) the moment it publishes
// "Delete". The session keeps its player characters in one (character i belongs to player i)
// and writes it into saved games, where each entry is a reference ("Player") to a character
// saved in the same stream; the list subscribes to them again, once per entry, when the save's
// references resolve.
// Old saved data names the class "CPlayerListHolder".
//
// Contract: holds, never owns, its characters; an entry may be empty. Indexes passed to SetAt
// and GetAt are checked by the caller (below the count). Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CLayerPart;

class CCharacterListHolder : public CObject {
    DECLARE_CLASS_INFO(CCharacterListHolder)

public:
    CCharacterListHolder() = default;
    ~CCharacterListHolder() override;

    void          Add(CLayerPart* character);
    void          SetAt(std::uint32_t index, CLayerPart* character);
    void          RemoveAt(std::uint32_t index);  // nothing past the end
    std::int32_t  IndexOf(const CLayerPart* character) const;  // -1 when absent
    std::uint32_t GetCount() const { return m_nCount; }
    CLayerPart*   GetAt(std::uint32_t index) const { return m_ppList[index]; }
    // Unsubscribes from every entry and empties the list (the characters live on).
    void          RemoveAll();

    void Notify(CObject* sender, const char* eventName) override;
    void ResolveReferences() override;

private:
    void Grow();
    void Subscribe(CLayerPart* character);
    void Unsubscribe(CLayerPart* character);

    CLayerPart**  m_ppList = nullptr;  // "Player", pooled storage, owned storage; the characters are borrowed, subscribed
    std::uint32_t m_nCount = 0;
    std::uint32_t m_nCapacity = 0;
};
