#pragma once
// vlSimulator: the engine's simulator with the game's rules added after each collision pass:
// no car is thrown upwards faster than its horizontal speed allows, and the players' and
// opponents' cars that overlap are pushed apart, so that cars do not climb on each other.
// Main thread only.

#include "racing/zel/src/phcore/Simulator.h"

class vlSimulator : public phSimulator {
public:
    static constexpr float kUpwardCapBase = 20.0f, kUpwardCapSlope = 0.75f;
    static constexpr float kSeparationRange = 3.2f;
    static const Vector3   kCarHalfSizes, kBikeHalfSizes;  // of the ellipsoids that separate

    // The engine's step after the collision pass, then the speed cap and the separation.
    void PostCollide() override;
    // Contacts between cars are flattened first (unless the list's impulses are given).
    void ProcessImpacts(phImpactList& list) override;
    // A car that touches deep water drowns and the list loses its impacts (no response, no
    // notification); other lists are notified as the engine does, and a banger or its part
    // that hits the unmoving world sounds its impact.
    void NotifyImpacts(phImpactList& list) override;

    // Every active car whose upward speed exceeds 20 (or 20 + 0.75 x (horizontal speed - 20)
    // once that is larger) has its whole velocity scaled down to that cap, momentum with it.
    void CapCarVelocities();
    // Cars (a player's or an opponent's, with a render model, not in stealth) whose ellipsoids
    // overlap along the line between their centres are each pushed half the overlap apart.
    void SeparateCars();
    // One pair of SeparateCars: each body's position push takes half the overlap of the two
    // ellipsoids (half sizes in the bodies' own frames) along the line between the centres.
    static void PushApart(phRigidBody& a, const Vector3& halfA, phRigidBody& b, const Vector3& halfB);
    // Between a car and another moving body, every contact normal's upward part is scaled by
    // 1 - |product of the two bodies' up-axis heights| (keeping unit length; an exactly vertical
    // normal is kept), so that upright cars push each other sideways instead of climbing.
    static void FlattenCarContacts(phImpactList& list);
};

// Where the ray from the centre of an axis-aligned ellipsoid with these half sizes leaves it
// along the direction (components of 0.000001 or less count as zero; a direction along z
// alone, or none, gives (0, 0, c)).
Vector3 vlEllipsoidSurfacePoint(const Vector3& halfSizes, const Vector3& direction);
