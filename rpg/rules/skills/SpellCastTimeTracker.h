#pragma once
// CSpellCastTimeTracker: a character's recast timers
//
// One game time (seconds, CLayerHolder::GetGameTime) per skill of the skill list, from which
// that skill may be cast again. A character's tracker is the object its layer part holds under
// the dynamic property "Spell Cast Time Tracker", made on first use and saved with the part.
// Timers are absolute times: they do not count down, and a later block never shortens one.
//
// Bad data: a saved tracker shorter than the skill list grows to it (the new skills may be cast
// at once); times that are no number read as 0.
//
// Contract: main thread only.

#include "rpg/content/profile/ProfileArray.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CAICharacterProfile;
class CLayerPart;

class CSpellCastTimeTracker : public CObject {
    DECLARE_CLASS_INFO(CSpellCastTimeTracker)

public:
    ~CSpellCastTimeTracker() override { DestroyOwnFields(); }

    void OnLoaded(CLoadContext* context) override;

    // The skill's next available time is at most now plus `seconds`.
    bool  CanCastWithin(std::uint32_t skill, float seconds);
    // Seconds until the skill may be cast again; 0 when it may now.
    float GetRemainingTime(std::uint32_t skill);
    // The skill may not be cast before `until`; an entry already later stays.
    void  DisableUntil(std::uint32_t skill, double until);
    // The skill may be cast again from now on.
    void  AllowNow(std::uint32_t skill);

private:
    // The entry of the skill, the array first grown to the skill list; null past the list.
    float* Entry(std::uint32_t skill);

    TProfileArray<float> m_NextAvailableCastTimes;  // "Next Available Cast Times"
};

// The part's tracker, made and attached on first use; null for a null part.
CSpellCastTimeTracker* GetSpellCastTimeTracker(CLayerPart* part);
// Registers "Spell Cast Time Tracker" with the layer parts (once); the session calls it before
// any saved game is read.
void RegisterSpellCastTimeTrackerProperty();
// The duration the skill's spell answers for the profile; 0 when no spell answers.
float GetSpellDuration(std::uint32_t skill, CAICharacterProfile* profile);
