#pragma once
// CInternalRelocateCompanionHolder (least form)
//
// The AI by which a character keeps the companions that travel with it between maps: the parts
// to place next to it on the next map, and whether that has been done. The world stage that
// moves parties between maps completes it (filling the list when the character leaves a map,
// saving it); spawning empties it. The holder owns the parts while they are listed.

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
