#pragma once
// The collision negotiation between layer parts
//
// A map's collision code asks the parts involved before, during and after a test: whether the
// pair is tested at all (the answer starts at yes), whether the other part passes through the
// receiver (the answer starts at no), and that a collision happened (no answer). AIs answer
// only through the setters, which move the answer one way: with several AIs any one of them
// can veto the test or let the other part through. Each message carries the other part and the
// collision query in progress, and lives only for one send.

#include "rpg/core/shell/messages/Messages.h"
#include "rpg/world/collision/LineCollisionQuery.h"

#include <cstdint>

class CLayerPart;
struct SCollisionHit;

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
    // A look-ahead test that moves nothing (path searches, way-point building).
    bool IsProbe() const { return m_pQuery && m_pQuery->IsPathTest(); }
    bool IsPathTest() const { return IsProbe(); }

    CLayerPart*          m_pOther;  // borrowed: for the message's delivery
    CLineCollisionQuery* m_pQuery;  // borrowed: for the message's delivery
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

    CLayerPart*          m_pOther;  // borrowed: for the message's delivery
    CLineCollisionQuery* m_pQuery;  // borrowed: for the message's delivery
};

// A collision happened: `passedThrough` is false for the collision that stopped the mover.
class CDoProcessCollision_Message : public CMessage {
public:
    static std::uint32_t TypeId();
    CDoProcessCollision_Message(CLayerPart* other, CLineCollisionQuery* query, const SCollisionHit* hit,
                                bool passedThrough)
        : CMessage(TypeId()), m_pOther(other), m_pQuery(query), m_pHit(hit), m_bPassedThrough(passedThrough)
    {
    }

    CLayerPart*          m_pOther;  // borrowed: for the message's delivery
    CLineCollisionQuery* m_pQuery;  // borrowed: for the message's delivery
    const SCollisionHit* m_pHit;  // borrowed: the contact as the receiver sees it
    bool                 m_bPassedThrough;
};
