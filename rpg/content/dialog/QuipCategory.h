#pragma once
// CQuipCategory and the quip list
//
// A quip category is a kind of short remark of the player's character ("Picked Up Mineral"):
// a folder of sound files beside its file, named after it, handed out in shuffle-bag order; a
// delay between the triggering event and the remark ("Delay Before Saying"), a least time
// between two remarks ("Minimum Time Between Saying") and an optional "Condition" that the
// scripts' CSayQuip checks. Each machine keeps its own timers per category: a passed trigger
// starts the delay and the cool-down, each re-trigger while the remark is pending restarts both,
// and when the delay runs out the next sound plays through the voice-over player (dropped while
// the player speaks). Files are "<Name>.Quips" below "Resources".
//
// Contract: the list lives for the run and owns its categories; timers are not saved. Main
// thread only.

#include "rpg/core/files/lists/FileList.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"

#include <memory>

class CAction;

class CQuipCategory : public CObject {
    DECLARE_CLASS_INFO(CQuipCategory)

public:
    CQuipCategory();
    ~CQuipCategory() override;

    CAction* GetCondition() const { return m_pCondition; }
    float    GetCoolDown() const { return m_fCoolDown; }
    bool     IsPending() const { return m_fDelay != 0.0f; }

    // A passed roll: true when the category was idle and a remark is now pending.
    bool TryTrigger();
    // A failed roll: starts the cool-down of an idle category, and restarts a pending remark.
    void Retrigger();
    // Runs the timers; says the remark when its delay runs out.
    void Update(float seconds);
    // Plays the next sound at once (nothing without sounds or voice-overs); true when it plays.
    bool Say();
    // Fills the sound list from the folder (files ".wav" and ".ogg", not below it).
    void ScanSounds(const char* folder);
    std::uint32_t GetSoundCount() const { return m_Sounds->GetCount(); }

private:
    void Restart();

    float                      m_fDelayBeforeSaying = 1.5f;         // "Delay Before Saying", seconds
    float                      m_fMinimumTimeBetween = 30.0f;       // "Minimum Time Between Saying"
    CAction*                   m_pCondition = nullptr;              // "Condition", owned
    float                      m_fCoolDown = 0.0f;                  // seconds before another trigger
    float                      m_fDelay = 0.0f;                     // seconds before the pending remark
    std::unique_ptr<CFileList> m_Sounds;
};

// The quips' list: loading a category also scans its sounds.
class CQuipCategoryList : public CNamedResourceList<CQuipCategory> {
public:
    CQuipCategoryList() : CNamedResourceList<CQuipCategory>("Quips", nullptr) {}

protected:
    CObject* LoadItem(const char* folder, const char* name, CObject** slot) override;
};

// The list; it takes its folder on first use.
CQuipCategoryList& GetQuipCategoryList();
// Plays the category's next sound at once, without its timers; false when nothing plays.
bool PlayQuipCategory(CQuipCategory& category);
// Runs the timers of every loaded category of the list, in list order.
void UpdateQuipCategories(CQuipCategoryList& list, float seconds);
// Marks every loaded category as used, so that idle unloading keeps their timers.
void TouchQuipCategories();
