#pragma once
// vlProgressManager: the career. It decides which hookman the player races next, which race that
// is, which movies come between races, what counts as beaten and when the career is over. The
// front end and the race flow call SetupNextCareerRace, the race code reports results with
// ReportRaceResult; each setup writes the current race configuration and leaves a state from
// which RequestGameState posts the next game-state request. Only the first city keeps beaten
// races and hookmen: queries for any other city answer that nothing is beaten.
//
// The manager starts disabled; while disabled, queries answer that nothing is beaten and the
// setup, report and selection operations do nothing. It owns the unlocking rules, loaded from
// "tune/unlockingrules_demo.csv" when it is made. Invalid states in setup and report are fatal.
// A process-wide service: Create, Destroy, GetInstance (null until created). Main thread only.

#include "racing/vlgame/career/ProgressRecord.h"
#include "racing/vlgame/career/Unlocking.h"
#include "racing/zel/src/dat/Base.h"

#include <cstdint>
#include <string>

class vlProgressManager : public datBase {
public:
    enum State : std::int32_t {
        kIdle, kDisabled, kArcade, kChoosingHookman, kHookmanRace, kPreRaceMovie, kPostRaceMovie,
        kPreCityMovie, kCareerOver, kCareerOverAfterMovie,
    };
    enum Result : std::int32_t { kWon, kLost, kGaveUp, kLeftCareer };

    static void               Create();
    static void               Destroy();
    static vlProgressManager* GetInstance();

    vlProgressManager();

    void Disable();
    void Enable();
    void NewCareer();
    void StartCity(int city);
    void EndCareer(bool afterMovie);
    // After a save game was loaded.
    void ResetCareerState();

    const vlProgressRecord& GetProgressRecord() const { return mRecord; }
    void                    SetProgressRecord(const vlProgressRecord& record) { mRecord = record; }
    bool                    IsDirty() const { return mDirty; }
    void                    SetDirty(bool dirty) { mDirty = dirty; }

    bool IsRaceBeaten(int city, int race) const;
    bool IsHookmanBeaten(int city, int hookman, bool strict) const;
    // The player has met the hookman: won a race of his or beaten him (the first city only).
    bool HasMetHookman(int city, int hookman) const;
    void MarkRaceAsBeaten(int city, int race);
    void SetHookmanBeaten(int city, int hookman);
    void AdvanceHookman();

    void SetupNextCareerRace();
    void ReportRaceResult(int result);
    void SetArcadeRace(int city, int race);
    void SelectHookmanSlot(int slot);
    void ClearCurrentHookman();
    bool GetCurrentHookman(int* hookman) const;
    void RequestGameState() const;
    // The career's next step after a race (the pause menu's continue rows).
    void ContinueCareer();

    int  GetState() const { return mState; }
    int  GetRaceCity() const { return mRaceCity; }
    int  GetRace() const { return mRace; }
    bool IsHookmanFinished() const { return mHookmanFinished; }
    int  GetCompletions() const { return mRecord.completions; }
    int  CountBeatableRaces() const;
    // Whether every bit of `races` names a race of the career city (a save's beaten races).
    bool AreCareerRaces(std::uint64_t races) const;
    static bool IsNoMovies();
    // The first city with a hookman still open to the player; none (11) when the career is done.
    int  FindCityWithOpenHookman() const;

    vlUnlocking&       GetUnlocking() { return mUnlocking; }
    const vlUnlocking& GetUnlocking() const { return mUnlocking; }

private:
    bool Disabled() const { return mState == kDisabled; }
    int  CurrentHookman() const;
    // The entry of the hookman's race list it races next, or -1 when it has none left.
    int  NextRaceEntry(int city, int hookman) const;
    int  NextFollowRace(int city, int hookman) const;
    bool AnyHookmanStarted(int city) const;
    bool AnyHookmanStrictlyBeaten(int city) const;
    bool IsHookmanOpen(int city, int hookman) const;
    void SetupHookmanRace(int city, int hookman, int entry);
    void SetupHookmanCruise(int city);
    bool PlayMovie(const std::string& movie, State state);
    bool PlayPreRaceMovie();
    bool PlayPostRaceMovie();
    bool PlayPreCityMovie();

    State            mState = kIdle;
    std::int32_t     mRaceCity = 11;
    std::int32_t     mRace = -1;
    bool             mHookmanFinished = false;
    vlProgressRecord mRecord;
    bool             mDirty = false;
    vlUnlocking      mUnlocking;
};
