#pragma once
// CLayer (least form)
//
// A map: its name, its "Tree List" (the sort list that files its parts), its action queue (the
// scripts' delayed actions; the map's update advances it), its redraw list, the placing and
// removal of parts, an area search and a line test. The full map (terrain, drawing,
// the collision sweep, the network) comes with the second world stage, which completes this
// class; its callers do not change.
//
// Least-form line test: a line is blocked by a Collideable part that is not temporarily
// excluded, has none of the ignored category bits, agrees to the collision question and whose
// bounds rectangle the segment crosses.

#include "rpg/core/text/Str.h"
#include "rpg/world/LayerPart.h"
#include "rpg/world/sorting/SortList2D.h"

#include "platform/win32/Win32Types.h"

#include <cstdint>
#include <vector>

class CActionQueue;
class CLineCollisionQuery;
class CObjectList;

class CLayer {
public:
    CLayer();
    ~CLayer();
    CLayer(const CLayer&) = delete;
    CLayer& operator=(const CLayer&) = delete;

    const char* GetName() const { return m_name.GetCString(); }
    void        SetName(const char* name) { m_name = name; }
    // Sizes the map; false for a size the sort list refuses.
    bool        SetSize(std::int32_t width, std::int32_t height);
    CSortList2D& GetSortList() { return *m_pTreeList; }
    CActionQueue& GetActionQueue() { return *m_pActionQueue; }

    // Files the part in the sort list and attaches the AIs it was read with.
    void AddLayerPart(CLayerPart* part);
    // Takes a part on this map off it (nothing for a part on another map or none).
    void RemoveLayerPart(CLayerPart* part);

    // ---- redraw list ----
    void                     AddRedrawRect(const RECT& rect) { m_Redraw.push_back(rect); }
    const std::vector<RECT>& GetRedrawRects() const { return m_Redraw; }
    void                     ClearRedrawRects() { m_Redraw.clear(); }

    // The parts whose rectangle of the kind overlaps the area.
    void FindPartsInArea(CObjectList& result, const RECT& area, int kind);
    bool IsLineBlocked(const SFloatPoint& from, const SFloatPoint& to, CLineCollisionQuery& query,
                       std::uint32_t ignoredCategories);

    // Plays the sound (an index into the sound list) at the part for every player (sound comes
    // with the full map; nothing yet).
    void PlaySoundAtPart(CLayerPart&, std::uint32_t) {}

    // A part's flag word changed (the network forwards it; nothing here yet).
    void OnPartFlagsChanged(CLayerPart&, std::uint32_t, std::uint32_t) {}

private:
    CStr              m_name;
    CSortList2D*      m_pTreeList;     // "Tree List", owned
    CActionQueue*     m_pActionQueue;  // "Action Queue", owned
    std::vector<RECT> m_Redraw;
};
