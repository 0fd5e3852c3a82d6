#pragma once
// CParticleStartPositionType (least form)
//
// The base of the ways a particle system picks where its particles start (at a bone of a 3D
// character, ...). A particle system asks its start-position kind for each start point and, when
// drawing debug marks, for a marker. This least form holds the two operations the kinds override;
// the particle systems of the AI subsystem complete the class.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"

class CFrameInterface;
class CLayerPart;

class CParticleStartPositionType : public CObject {
    DECLARE_CLASS_INFO(CParticleStartPositionType)

public:
    ~CParticleStartPositionType() override { DestroyOwnFields(); }

    // Draws the kind's debug mark for the entity into the frame.
    virtual void DrawDebug(CLayerPart* entity, CFrameInterface* frame) = 0;
    // The start point (x, y) of one particle of the entity's system; `unused` is not read.
    virtual void GetStartPosition(float point[2], void* unused, CLayerPart* entity) = 0;
};
