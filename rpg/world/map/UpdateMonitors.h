#pragma once
// CUpdateMonitorInfo, CUpdateMonitorList
//
// The parts of a map that keep their surroundings awake: each entry names a part and a half
// width and height; every update step updates the parts within that box around the part (or,
// with a zero half size, the part alone), wherever the views are. The list subscribes to each
// monitored part and drops its entry when the part leaves its map, dies or is deleted; the parts
// a save names are subscribed to when the save's references resolve, once each (a second entry
// for a part goes).
//
// Contract: the list owns its entries, not the parts. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CLayerPart;

class CUpdateMonitorInfo : public CObject {
    DECLARE_CLASS_INFO(CUpdateMonitorInfo)

public:
    ~CUpdateMonitorInfo() override { DestroyOwnFields(); }

    CLayerPart*  m_pPart = nullptr;  // "Update Part", borrowed: the part's entry goes with it
    std::int32_t m_nHalfWidth = 0;   // "Half Width"
    std::int32_t m_nHalfHeight = 0;  // "Half Height"
};

class CUpdateMonitorList : public CObject {
    DECLARE_CLASS_INFO(CUpdateMonitorList)

public:
    ~CUpdateMonitorList() override;

    // False when the part is monitored already.
    bool Add(CLayerPart* part, std::int32_t halfWidth, std::int32_t halfHeight);
    // False when the part is not monitored.
    bool Remove(CLayerPart* part);
    // The entry's index, or -1.
    std::int32_t IndexOf(const CLayerPart* part) const;
    void         RemoveAll();

    std::uint32_t       GetCount() const { return m_nCount; }
    CUpdateMonitorInfo* GetAt(std::uint32_t index) const { return m_ppList[index]; }  // unchecked

    void Notify(CObject* sender, const char* eventName) override;
    void ResolveReferences() override;

private:
    void RemoveAt(std::uint32_t index);

    CUpdateMonitorInfo** m_ppList = nullptr;  // "Monitor List", owned, pooled storage
    std::uint32_t        m_nCount = 0;
    std::uint32_t        m_nCapacity = 0;
};
