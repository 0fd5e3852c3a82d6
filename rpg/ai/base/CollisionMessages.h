#pragma once
// The collision questions of a map's collision test (least form)
//
// The message classes belong to the AI subsystem. The world needs the two questions a part is
// asked about another part: whether the collision is calculated at all (the answer starts at
// yes) and whether the mover may pass through (the answer starts at no). Both carry the other
// part and the collision query. This least form offers that; the AI subsystem completes them.

#include "rpg/core/shell/Messages.h"
#include "rpg/world/collision/LineCollisionQuery.h"

#include <cstdint>

class CLayerPart;

class CCheckIfShouldCalculateCollision_Message : public CMessage {
public:
    static std::uint32_t TypeId();
    CCheckIfShouldCalculateCollision_Message(CLayerPart* other, CLineCollisionQuery* query)
        : CMessage(TypeId()), m_pOther(other), m_pQuery(query)
    {
        m_nPayload = 1;
    }

    void SetDoNotCalculate() { m_nPayload = 0; }
    bool ShouldCalculate() const { return m_nPayload != 0; }
    bool IsPathTest() const { return m_pQuery && m_pQuery->IsPathTest(); }

    CLayerPart*          m_pOther;
    CLineCollisionQuery* m_pQuery;
};

class CWasCollision_CheckIfShouldPassThrough_Message : public CMessage {
public:
    static std::uint32_t TypeId();
    CWasCollision_CheckIfShouldPassThrough_Message(CLayerPart* other, CLineCollisionQuery* query)
        : CMessage(TypeId()), m_pOther(other), m_pQuery(query)
    {
    }

    void SetPassThrough() { m_nPayload = 1; }
    bool ShouldPassThrough() const { return m_nPayload != 0; }

    CLayerPart*          m_pOther;
    CLineCollisionQuery* m_pQuery;
};
