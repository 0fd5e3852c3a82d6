#pragma once
// CAffectingPlayerArray: what currently affects a character, as a row of status icons
//
// Every character may carry a list of affecting items in its dynamic property "Affecting Player"
// (made on first use; GetAffectingPlayerArray). Scripts and the damage over time add and remove
// items by icon; the server counts their remaining times down every frame and takes away the
// ones that ran out (UpdateAffectingPlayerIcons). The character sheet carries a copy to the
// player's machine (CopyForClient), which draws it at the screen's top left: icons 30 pixels
// apart from (5, 5), longest-lasting first, each emptying like a gauge with a thin red bar beside
// it for the remaining time.
//
// Bad input: items are ordered by remaining time alone (strictly, so equal times keep their
// order); an item without a total shows full.
//
// Contract: the array owns its items. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CAffectingPlayerItem;
class CFrameInterface;
class CLayerPart;
class CStr;

class CAffectingPlayerArray : public CObject {
    DECLARE_CLASS_INFO(CAffectingPlayerArray)

public:
    ~CAffectingPlayerArray() override { DestroyOwnFields(); }

    std::uint32_t               GetCount() const { return m_nItems; }
    const CAffectingPlayerItem* GetItem(std::uint32_t index) const;  // null past the end

    // Shows the icon with the description for `seconds` (CAffectingPlayerItem::kNeverRunsOut:
    // until removed); an icon already shown is refreshed, never shortened.
    void AddOrRefresh(std::uint32_t icon, float seconds, const CStr& description);
    // Takes the first item with the icon away; nothing when none has it.
    void Remove(std::uint32_t icon);
    // Counts every item down; the ones that ran out are taken away.
    void CountDown(float seconds);
    // Fills this copy from the character's items, remaining times to the nearest 0.05 seconds.
    void CopyForClient(CLayerPart* character);
    // Draws the icons into the frame.
    void Draw(CFrameInterface& frame) const;

    // The screen spacing of the icons: the first at (kIconLeft, kIconTop), kIconSpacing apart.
    static constexpr std::int32_t kIconLeft = 5;
    static constexpr std::int32_t kIconTop = 5;
    static constexpr std::int32_t kIconSpacing = 30;

private:
    CAffectingPlayerItem* ItemAt(std::uint32_t index) const;
    void                  SortLongestFirst();

    CObject**     m_Items = nullptr;  // "Items" ("m_Items"), owned CAffectingPlayerItem
    std::uint32_t m_nItems = 0;
    std::uint32_t m_nItemsAlloc = 0;
};

// The character's items, made empty on first use; null for a null part or one that is no
// character (has no character profile).
CAffectingPlayerArray* GetAffectingPlayerArray(CLayerPart* part);
// The server's count-down of every player character's items (nothing where the session is no
// server).
void UpdateAffectingPlayerIcons(float seconds);
// Draws the local sheet's icons into the frame: nothing without them or while the local
// character is dead.
void DrawAffectingPlayerIcons(CFrameInterface& frame);
