#pragma once
// CEntityBehavior
//
// A small, short-lived task an animated entity performs on itself (turning, playing an
// animation, waiting, fading). Its stack begins it once (Begin answers false when it finished
// already), updates it while Update answers true, and ends it with Release, which undoes what
// the behaviour changed on the entity and deletes it.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CEntityAnimated;
class CFrameInterface;

class CEntityBehavior : public CObject {
    DECLARE_CLASS_INFO(CEntityBehavior)

public:
    ~CEntityBehavior() override { DestroyOwnFields(); }

    virtual bool Begin(CEntityAnimated* entity);
    virtual bool Update(float timeStep, CEntityAnimated* entity);  // true while it goes on
    virtual void DrawDebug(CEntityAnimated* entity, CFrameInterface* frame);
    // The last call a behaviour gets: the base deletes it.
    virtual void Release(CEntityAnimated* entity);

    // Put on a stack (or begun).
    void MarkStacked() { m_nFlags |= kStacked; }
    bool WasStacked() const { return (m_nFlags & kStacked) != 0; }
    // Made by a create function.
    bool WasCreated() const { return (m_nFlags & kCreated) != 0; }

protected:
    // Instant behaviours do their work in Begin and then take themselves off the entity's
    // stack (which deletes them). Only the top is taken, and only when it is this behaviour:
    // run from elsewhere (an AI's queue) the stack is left alone.
    void PopSelfFromStack(CEntityAnimated* entity);

    static constexpr std::uint32_t kStacked = 1;
    static constexpr std::uint32_t kCreated = 2;  // made by a create function
    std::uint32_t m_nFlags = 0;
};
