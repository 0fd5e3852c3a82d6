#pragma once
// Deep water: a car whose contact touches a surface 1 m deep or more drowns. Its water part
// takes the water height at the contact and the car enters the water; once in, it is wrecked
// (its ground probes off, damage past its limit, a huge upward blow) and the force feedback
// plays the drowning. A player alone on the screen in an offline race that has not finished,
// and that is not a capture-the-flag or bomb-tag race, sees "hud_you_lose". Main thread only.

class phImpactList;

// Whether the list's first impact touches a surface at least 1 m deep.
bool vlIsDeepWaterImpact(const phImpactList& list);
// The car of the list (its second collider) drowns, unless there is none, it has no water part
// or it is in the water already.
void vlDrownCar(const phImpactList& list);
