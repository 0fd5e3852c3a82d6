/*
 * Registers the five role bases as abstract classes with the class system and files four of them
 * under their own "AI/Skeleton" category. It also builds the name table that pairs each patrol
 * order value with its display text.
 */
#include "rpg/ai/skeleton/SkeletonRoles.h"

#include "rpg/core/arrays/EnumNameTable.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CPatrolBaseAI, CLayerPartAI, 1.0f)
IMPLEMENT_ABSTRACT_CLASS_INFO(CPursueAI, CLayerPartAI, 1.0f)
IMPLEMENT_ABSTRACT_CLASS_INFO(CInvestigateAI, CLayerPartAI, 1.0f)
IMPLEMENT_ABSTRACT_CLASS_INFO(CInvestigateAreaAI, CLayerPartAI, 1.0f)
IMPLEMENT_ABSTRACT_CLASS_INFO(CAttackAI, CLayerPartAI, 1.0f)

CEnumNameTable& GetPatrolOrderList()
{
    // The row with the null name closes the table, so new orders go above it.
    static const SEnumNameRow rows[] = {{PatrolOrder::kBackAndForth, "Back and forth", nullptr},
                                        {PatrolOrder::kForthAndBack, "Forth and back", nullptr},
                                        {PatrolOrder::kLoop, "Loop", nullptr},
                                        {PatrolOrder::kRandom, "Random", nullptr},
                                        {PatrolOrder::kGoToEnd, "Go To End", nullptr},
                                        {0, nullptr, nullptr}};
    // Built on the first call and shared by all later callers, who get a reference to the same
    // table.
    static CEnumNameTable names(rows);
    return names;
}

void CPatrolBaseAI::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("AI/Skeleton/Patrol");
}

void CPursueAI::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("AI/Skeleton/Pursue");
}

void CInvestigateAI::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("AI/Skeleton/Investigate");
}

// This role sets no category of its own, unlike the other four.
void CInvestigateAreaAI::RegisterProperties(CClassInfo&) {}

void CAttackAI::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("AI/Skeleton/Attack");
}
