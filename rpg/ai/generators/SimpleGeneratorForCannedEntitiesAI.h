#pragma once
// CSimpleGeneratorForCannedEntitiesAI
//
// Makes one copy of one canned entity at its part's position, facing "New Facing Angle", on its
// first update (whatever the time step), customised as CGeneratorAI customises. Main thread
// only.

#include "rpg/ai/generators/GeneratorBaseAI.h"

class CSimpleGeneratorForCannedEntitiesAI : public CGeneratorBaseAI {
    DECLARE_CLASS_INFO(CSimpleGeneratorForCannedEntitiesAI)

public:
    ~CSimpleGeneratorForCannedEntitiesAI() override { DestroyOwnFields(); }

    void Update(CLayerPart* part, float timeStep) override;
    void Generate(CLayerPart* part) override;
    // An arrow along the facing at the part.
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;
    // Deletes every AI to add whose class is exactly the class, from the last to the first.
    void RemoveAIsToAddOfClass(const CClassInfo* classInfo);

    std::uint32_t           m_nCanned = 0;  // "Entity", an entry of the canned-object list
    SGeneratorCustomization m_Custom;
    float                   m_fFacing = 0.0f;  // "New Facing Angle", radians
};
