#pragma once
// CEntityBehavior (least form)
//
// Entity behaviours (walking, idling, playing an animation) belong to the world's entity stage.
// AIs need only the two operations they drive a behaviour with: Begin (entity), and Update (dt,
// entity), which answers true while the behaviour goes on. This least form offers them (the
// base begins and ends at once) and the debug drawing hook. The entity stage completes this
// class.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"

class CEntityAnimated;
class CFrameInterface;

class CEntityBehavior : public CObject {
    DECLARE_CLASS_INFO(CEntityBehavior)

public:
    ~CEntityBehavior() override { DestroyOwnFields(); }

    virtual bool Begin(CEntityAnimated* entity);
    virtual bool Update(float timeStep, CEntityAnimated* entity);  // true while it goes on
    virtual void DrawDebug(CEntityAnimated* entity, CFrameInterface* frame);
};
