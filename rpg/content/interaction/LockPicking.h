#pragma once
// The lock rule: what a character's arrival at a locked object does.
//
// In lock-picking mode (the character's "Debug/TryingToPickLock") the picker's value is its
// "Lockpick Disarm Traps" skill plus the lock's "Lock Pick Adjustment", at most 100. A lock
// remembers the highest value it has refused ("LowestSkillThatKnowsLockIsTooComplex", -1000 at
// first, so a fresh lock refuses no first attempt): a value at or below it is refused at once
// ("Too Complex"). Otherwise the value in percent (none below 0) is the chance of the first
// global generator: success gives max(20, 5 x (2 - adjustment)) experience points and unlocks
// the object; each failure ("Failed") counts in "NumTriesAtHigherSkillToPickLock", and the third
// makes the value the refused one. Without lock picking the character's key (the inventory item
// of "Inventory item to use as key") is used up and unlocks the object ("Unlocked"); without it
// the object stays "Locked". The captions float over the object; the object's model plays
// "Sound/Is Locked Sound" or "Sound/Unlocking Sound" (both "Error.wav" unless set).
//
// Contract: main thread only. A skill list without "Lockpick Disarm Traps" ends the program with
// the lists' fatal not-found box at the first pick.

#include <cstdint>

class CAIInteractionSpecifier;
class CInventoryItem;
class CLayerPart;

enum class ELockAttempt {
    kOpened,       // picked: the arrival goes on as at an unlocked object
    kStaysClosed,  // refused, failed, no key, or unlocked with the key: the arrival ends here
};

// The rule above for an object whose specifier "Is Locked".
ELockAttempt TryLock(CLayerPart& object, CAIInteractionSpecifier& specifier, CLayerPart& character);

// The carried item that is the specifier's key ("Inventory item to use as key"), or null.
CInventoryItem* FindKeyFor(const CAIInteractionSpecifier& specifier, CLayerPart& character);

// The lock's memory on the object: the refused value and the failures since it was raised.
std::int32_t GetLowestSkillThatKnowsLockIsTooComplex(const CLayerPart& object);
std::int32_t GetNumTriesAtHigherSkillToPickLock(const CLayerPart& object);

// Registers the lock's dynamic values on the layer part's class and its sounds on the model's
// (the specifier's class registration calls it).
void RegisterLockProperties();
