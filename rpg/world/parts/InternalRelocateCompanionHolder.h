#pragma once
// CInternalRelocateCompanionHolder
//
// The AI by which a character keeps the companions that travel with it between maps: the parts
// to place next to it on the next map, in the order they were gathered, and whether that has been
// done. A relocation makes it on the leader the first time it gathers companions for it and fills
// it as they leave the map; placing the leader at a spawn point empties it. The holder owns the
// parts while they are listed.

#include "rpg/ai/base/LayerPartAI.h"

#include <vector>

class CInternalRelocateCompanionHolder : public CLayerPartAI {
    DECLARE_CLASS_INFO(CInternalRelocateCompanionHolder)

public:
    ~CInternalRelocateCompanionHolder() override;

    void AddCompanion(CLayerPart* part) { m_Companions.push_back(part); }
    // Hands over the last listed part (null when none is left).
    CLayerPart* TakeLastCompanion();
    bool IsRelocated() const { return m_bRelocated; }
    void SetRelocated(bool relocated) { m_bRelocated = relocated; }

private:
    std::vector<CLayerPart*> m_Companions;  // owned
    bool                     m_bRelocated = false;
};
