#pragma once
// What a player character's arrival at the object of its interaction means, and when a fired
// interaction is dropped.
//
// ArriveAtTarget is called by the point-and-click controller when its character reaches the
// object of the interaction in progress (within the interaction radius, footprints touching, or
// colliding with it). Nothing happens while the object is in a dialogue. A walk to a point ends.
// Otherwise the interaction counts as triggered and, by the object's specifier and its type: a
// sneaking character's forced attack on a type that fights when forced sends the object to
// combat; sneaking and the search for traps stop as the type says; a locked object is picked or
// opened with its key by the lock rule (LockPicking.h), every outcome but a successful pick
// ending the interaction; then, while the character's target is still the object, an attack
// (a type that fights when close, a location-based interaction, or a forced attack on a type that
// fights when forced) enters the Attack state, and anything else fires the specifier (its action:
// open, pick up, talk) unless the object is busy talking. Ending an interaction clears it and the
// character's target and sends the character to Investigate.
//
// Contract: main thread only. The controller owns the interaction; SetInteraction deletes the one
// it replaces, so neither routine touches the interaction after ending it.

struct SFloatPoint;
class CInteraction;
class CLayerPart;
class CSkeletonAI;

// The point-and-click controller as the arrival rule sees it.
class CInteractionArrivalController {
public:
    // The interaction in progress; null when none.
    virtual CInteraction* GetInteractionInProgress() const = 0;
    // Replaces the interaction in progress (null: none), deleting the one it held.
    virtual void SetInteraction(CInteraction* interaction) = 0;
    // Ignores the mouse buttons until both are released.
    virtual void BlockInputUntilButtonsReleased() = 0;
    // Where the character and the object stood on arrival; the pursuit compares them later.
    virtual void RememberArrivalPositions(const SFloatPoint& character, const SFloatPoint& object) = 0;
    // True for the controller's own stand-in target of a click on open ground.
    virtual bool IsDummyTarget(const CLayerPart* part) const = 0;
    // The state machine that runs the character (the controller itself).
    virtual CSkeletonAI& GetSkeleton() = 0;

protected:
    ~CInteractionArrivalController() = default;
};

void ArriveAtTarget(CInteractionArrivalController& controller, CLayerPart& character);
// Drops a triggered interaction when its type forgets once triggered (not a forced attack on a
// type that fights when forced), blocking the buttons until released; a triggered interaction
// without a specifier is dropped too.
void ForgetTriggeredInteraction(CInteractionArrivalController& controller);
