#pragma once
// The role bases of the skeleton AI's exchangeable sub-AIs: an AI class derived from one of them
// is fit for that role (patrol, pursue, investigate, investigate-area, attack). None holds
// properties or state. The patrol orders of the path patrols are registered with CPatrolBaseAI.

#include "rpg/ai/base/LayerPartAI.h"

class CEnumNameTable;

class CPatrolBaseAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CPatrolBaseAI)
public:
    ~CPatrolBaseAI() override { DestroyOwnFields(); }
};

class CPursueAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CPursueAI)
public:
    ~CPursueAI() override { DestroyOwnFields(); }
};

class CInvestigateAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CInvestigateAI)
public:
    ~CInvestigateAI() override { DestroyOwnFields(); }
};

class CInvestigateAreaAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CInvestigateAreaAI)
public:
    ~CInvestigateAreaAI() override { DestroyOwnFields(); }
};

class CAttackAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CAttackAI)
public:
    ~CAttackAI() override { DestroyOwnFields(); }
    // The flag the attack hands to the weapon with each shoot animation; ignored here.
    virtual void SetShootFlag(bool) {}
};

// The orders in which a path patrol walks its points.
namespace PatrolOrder {
constexpr std::uint32_t kBackAndForth = 0;
constexpr std::uint32_t kForthAndBack = 1;
constexpr std::uint32_t kLoop = 2;
constexpr std::uint32_t kRandom = 3;
constexpr std::uint32_t kGoToEnd = 4;
}  // namespace PatrolOrder

CEnumNameTable& GetPatrolOrderList();
