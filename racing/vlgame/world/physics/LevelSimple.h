#pragma once
// vlLevelSimple: the physics level of the loaded city. Besides the engine's room grid it owns
// the rain treatment of the ground: SaveSurfaces keeps a copy of every surface the weather may
// change, MakeSurfacesWet makes them slippery, and RestoreSurfaces puts the copies back.
//
// The walk over the surfaces is always in one order: the default surface, then for every room
// from 2 up the fixed objects in list order (objects without instance, archetype or bound are
// passed by): every material of an OT grid bound cell by cell (x outer, z inner), and every
// material of any other bound unless its archetype is a fixed breakable prop's (type flag
// 4096). At most 500 surfaces are saved: the walk stops there with an error, and the surfaces
// past it stay dry so that the weather can always be undone. Props that break loose borrow
// their moving bodies from the prop collider pool; hinged props swing on the joints of the
// level's own pool (kHinges of them), each lent until its prop gives it back. Main thread only.

#include "racing/vlgame/world/props/PropHinge.h"
#include "racing/zel/src/phcore/level/LevelSimple.h"

#include <cstdint>
#include <memory>

class phMaterialBase;
class phSurface;

// The rain treatment of one surface with no sound effect: friction above 0.7 becomes 0.7 with
// drag 0.005; particle indices become -1 unless the first is 6.
void vlMakeSurfaceWet(phSurface& surface);

class vlLevelSimple : public phLevelSimple {
public:
    static constexpr int           kMaxSavedSurfaces = 500;
    static constexpr std::uint32_t kFixedPropFlag = 4096;
    static constexpr int           kHinges = 8;

    vlLevelSimple();
    ~vlLevelSimple() override;

    // A prop that borrows a pool set (instance flag 8) breaks loose on the oldest or a free set
    // of the prop collider pool; other statics on the level's own records.
    phCollider* BreakStatic(std::uint16_t staticRecord) override;

    void SaveSurfaces();
    // Wets the saved surfaces.
    void MakeSurfacesWet();
    // Every saved surface back as it was saved; the copies are freed.
    void RestoreSurfaces();

    int SavedCount() const { return m_savedCount; }

    // The index of a free joint of the pool, now lent; -1 when all are lent.
    int  TakeHinge();
    // The joint leaves the level when it is there and is free again; an index that is not lent
    // changes nothing.
    void ReturnHinge(int index);
    vlPropHinge& Hinge(int index) { return m_hinges[index]; }
    int          HingesInUse() const;

private:
    // Calls visit(material, ordinal) on the surfaces of the walk while it answers true.
    template <class Visit>
    void WalkSurfaces(Visit visit);

    std::unique_ptr<phSurface[]> m_saved;  // owned: made by SaveSurfaces, freed by RestoreSurfaces
    int                          m_savedCount = 0;
    vlPropHinge                  m_hinges[kHinges];
    bool                         m_hingeLent[kHinges] = {};
};
