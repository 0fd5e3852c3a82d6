#pragma once
// CClientRenderAI
//
// A drawing object kept in a part's synced-to-client data: the server fills it and sends it, and
// each client draws it together with the part (hover highlights, health bars, floating text).
// This is the abstract base the part's drawing preparation calls; the concrete drawers in
// rpg/ai/rendering derive from it.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

class CLayerPart;

// What a client render AI draws with: the part it belongs to and the drawing argument the
// part's drawing preparation was given.
struct SClientRenderContext {
    CLayerPart* part;  // borrowed: for one draw
    void*       argument;  // borrowed: for one draw
};

class CClientRenderAI : public CObject {
    DECLARE_CLASS_INFO(CClientRenderAI)

public:
    ~CClientRenderAI() override { DestroyOwnFields(); }

    virtual void Render(const SClientRenderContext& context) = 0;
};
