#pragma once
// phInst: one object placed in the world, an archetype and a world matrix. Game classes derive
// from it to receive the engine's callbacks. phInstBreakable adds what breakable props need.
// The instance holds one reference on its archetype. Main thread only.
//
// phInstId: the checked id of an instance, the index and generation of its slot in the one
// instance table, which the instance's constructor fills and its destructor clears. The game
// may delete an instance at any time (after taking it out of the level), so whoever keeps an
// instance it does not own from one step to the next keeps its id: a stale id resolves to null
// and never matches the instance made in its place. Ids are never written to files or packets.

#include <cstdint>

#include "racing/zel/src/math/Matrix34.h"

class phArchetype;
class phImpactList;
class phLevel;

struct phInstId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;   // 0: no instance

    bool operator==(const phInstId&) const = default;
};

class phInst {
public:
    static constexpr std::uint16_t kNoIndex = 0xFFFF;

    phInst();
    virtual ~phInst();
    phInst(const phInst&) = delete;
    phInst& operator=(const phInst&) = delete;

    // The instance, or null once it is gone (or for an id that never named one).
    static phInst* Resolve(phInstId id);
    phInstId       GetId() const { return m_id; }

    virtual int       GetClassType() const { return 0; }
    // An override may answer a matrix held elsewhere; the instance then counts as one that
    // may move (HasExternalMatrix).
    virtual Matrix34* GetMatrix() { return &m_matrix; }
    virtual void      GetVelocityAtPoint(const Vector3& point, Vector3& out) const;
    virtual bool      IsBreakable() const { return false; }
    virtual bool      PreImpact(phImpactList&, phInst*) { return false; }
    virtual bool      OnImpact(phImpactList&, phInst*) { return false; }
    virtual void      OnActivate(phLevel*) {}

    // Takes a reference on the new archetype before dropping the old one.
    void         SetArchetype(phArchetype* archetype);
    phArchetype* GetArchetype() const { return m_archetype; }
    bool         HasExternalMatrix() { return GetMatrix() != &m_matrix; }
    Matrix34&       OwnMatrix() { return m_matrix; }
    const Matrix34& OwnMatrix() const { return m_matrix; }

    std::uint16_t levelIndex = kNoIndex;
    std::uint16_t flags = 0;   // bit 0: the level deletes the object at its next update

private:
    phInstId     m_id;
    phArchetype* m_archetype = nullptr;   // owned: one reference
    Matrix34     m_matrix;
};

class phInstBreakable : public phInst {
public:
    int  GetClassType() const override { return 1; }
    bool IsBreakable() const override { return true; }
    // The object breaks when the squared total impulse exceeds this; negative: never.
    virtual float GetImpactThreshold() const { return 1.0f; }
    // Decides how the object breaks (the code) and lists its pieces in phBreakPieces.
    virtual bool  Break(phImpactList& list, phLevel* level, int& code);
    // Called for each broken static that the level keeps parked.
    virtual void  UpdateBroken(phLevel* level);

    std::uint16_t staticIndex = kNoIndex;
    std::uint16_t breakableSpare = 0;
    std::uint32_t breakableData[3] = {};
};
