#pragma once
// vlRaceBase: the loaded definition of one race and the base of every race type. It owns what
// the race file describes (opponents with their routes, checkpoints, shortcuts, the start and
// reset positions, helicopters, props, weather zones, road densities and closures, scripted
// traffic and pedestrians, pre-race cameras, sounds and police spawn nodes) and its embedded
// trigger set, power-up manager and pedestrians.
//
// Race files ("tune/race/<city>/<race>.rac"), path-finding shortcut files
// ("tune/race/<city>/<city>.srac") and reset-position files ("tune/city/<city>.reset") are data:
// names that could leave their folder are refused, every count is checked against its bound
// before anything is allocated, and malformed text ends the program through the tokenizer's
// fatal report naming file and line (a file that ends early does so too, never waiting for
// more). A missing race or shortcut file is a warning and a false result with the race
// unchanged. Main thread only.

#include "racing/vlrace/cameras/PreRaceCam.h"
#include "racing/vlrace/powerups/PickUpManager.h"
#include "racing/vlrace/race/RacePeds.h"
#include "racing/vlrace/race/RaceProgress.h"
#include "racing/vlrace/race/RaceTriggerSet.h"
#include "racing/zel/src/math/Vector.h"

#include <cstdint>
#include <string>
#include <vector>

class datAsciiTokenizer;
class vlPopup;
class vlUnlocking;

// Bounds of the counts a race file may give; a larger count is malformed data.
struct vlRaceFileLimits {
    static constexpr int kOpponents = 64;
    static constexpr int kCheckpoints = 128;   // one hit bit each in a racer's progress
    static constexpr int kShortcuts = 1024;
    static constexpr int kNodes = 4096;        // shortcut, route and path nodes of one block
    static constexpr int kBlocks = 1024;       // helicopters, props, roads, cameras, sounds...
    static constexpr int kResetPositions = 4096;
};

struct vlRaceShortcutNode {
    std::uint8_t flag = 0;
    float        x = 0.0f;
    float        z = 0.0f;
    float        value = 0.0f;
    float        speed = -1.0f;   // metres per second, -1 for none
};

struct vlRaceShortcut {
    std::int32_t                    source = 0;
    std::int32_t                    destination = 0;
    float                           length = 0.0f;   // metres in the ground plane
    std::vector<vlRaceShortcutNode> nodes;
};

// An opponent's route as the race file gives it; the opponent AI builds its path graph from it.
struct vlRaceRoute {
    struct Waypoint {
        std::int32_t intersection = 0;
        std::int32_t flag = 0;
        float        speed = -1.0f;   // metres per second, -1 for none
        float        value = 0.0f;
    };
    struct Edge {
        std::int32_t from = 0;   // the start node is the waypoint count, the end node one more
        std::int32_t to = 0;
        float        weight = 0.0f;
        std::int32_t shortcut = -1;
    };
    bool                  redoStartCutOnLap = false;
    std::int32_t          laps = 1;
    std::vector<Waypoint> waypoints;
    std::vector<Edge>     edges;
};

// Reads one "Route" block (counts bounded, edge ends checked; malformed text is fatal).
void vlReadRaceRoute(datAsciiTokenizer& t, vlRaceRoute& route);

struct vlRaceOpponentDef {
    enum Kind : std::uint8_t { kRacer = 0, kFollow = 1, kPolice = 2, kUnset = 255 };
    enum Personality { kRamsPlayer, kFishtailPlayer, kBlockPlayer, kAvoidSST, kUseSST, kWeapon5,
                       kAttackCops, kWeapon7, kWeapon8, kBurnoutStart, kPersonalityCount };
    enum RubberBand { kMinDist, kMaxDist, kMinThrottle, kMinSpeed, kBehindMinDist, kBehindMaxDist,
                      kBehindMaxThrottle, kRubberBandCount };
    static constexpr int kCarAiInfoCount = 8;

    std::uint8_t   car = 0;
    std::uint8_t   kind = kUnset;
    std::uint8_t   enabledAtStart = 1;
    std::uint8_t   respawnCop = 0;
    std::uint8_t   attackPlayersOnly = 0;
    std::uint8_t   copRam = 0, copNudge = 0, copBlock = 0, copAlongside = 0;
    std::uint8_t   competitor = 1;
    std::int8_t    hookman = -1;   // a follow car's hookman slot
    float          throttleLimit = 1.0f;
    float          initialSpeed = 0.0f;   // metres per second
    float          rubberBand[kRubberBandCount] = {-1, -1, -1, -1, -1, -1, -1};
    Vector3        position{};
    float          heading = 0.0f;   // radians
    vlRaceRoute    route;
    vlRaceRoute    leadIn;         // a follow car's way to the start of its ride; none when empty
    std::int8_t    personality[kPersonalityCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    float          earlyStartTime = 0.0f;
    bool           hasPreRacePath = false;
    vlRaceShortcut preRacePath;
    float          carAiInfo[kCarAiInfoCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
};

struct vlRaceCheckpointData {
    float        time = 0.0f;
    Vector3      position{};
    float        height = 1.0f;
    float        size = 0.0f;
    float        radius = 0.0f;
    float        arrowValue = 10.0f;
    std::int32_t arrowNumber = 0;
    std::uint8_t type = 0;   // 0 normal, 1 different
    std::uint8_t respawnAllowed = 1;
};

struct vlRaceResetPosition {
    Vector3 position{};
    float   heading = 0.0f;   // radians
};

// Path kinds of helicopters and scripted traffic.
enum vlRacePathKind : std::int32_t { kPathLoop, kPathToAndFro, kPathStartToEnd };

struct vlRacePathNode {
    Vector3 position{};
    Vector3 direction{};
    float   value = 0.0f;
    float   heightOffset = 0.0f;
};

struct vlRaceHelicopterDef {
    Vector3                     position{}, direction{};
    std::int32_t                pathKind = kPathStartToEnd;
    std::int32_t                values[3] = {};
    float                       speed = 0.0f;
    bool                        searching = false;
    bool                        hasHeightOffset = false;
    std::vector<vlRacePathNode> path;
};

struct vlRacePropDef {
    std::string type;
    Vector3     position{};
    float       heading = 0.0f;   // radians about the vertical axis
    std::string animations[4];    // empty for none
};

struct vlRaceScriptedAmbient {
    Vector3                     position{}, direction{};
    std::string                 name;
    std::int32_t                values[4] = {};
    float                       speed = 0.0f;
    std::int32_t                pathKind = kPathStartToEnd;
    std::vector<vlRacePathNode> path;
};

struct vlRaceWeatherZone {
    bool         fog = false;   // else rain
    std::int32_t value = 0;     // fog kind, or the rain's percent
    Vector3      centre{};
    Vector3      extents{};     // fog only
    float        a = 0.0f;      // fog: two values; rain: the radius in a
    float        b = 0.0f;
};

struct vlRaceRoadDensity {
    std::int32_t road = 0;
    float        fraction = 0.0f;
};

struct vlRaceCameraNode {
    Vector3                  position{}, direction{};
    std::vector<std::string> animations;
    std::vector<bool>        transforms;
};

struct vlRaceSoundDef {
    Vector3     position{};
    float       innerRadius = 0.0f;
    float       outerRadius = 0.0f;
    std::string sound;
};

struct vlRaceCopNode {
    Vector3 position{};
    float   radiusSquared = 0.0f;
};

class vlRaceBase {
public:
    enum CameraTransition : std::int32_t { kEndOfPreRaceCamera, kCountDownStart, kGo };
    static constexpr int kRaceTypeCount = 14;

    vlRaceBase();
    virtual ~vlRaceBase();
    vlRaceBase(const vlRaceBase&) = delete;
    vlRaceBase& operator=(const vlRaceBase&) = delete;

    // Opens "tune/race/<city>/<race>.rac" and parses it; false when it cannot be opened. With a
    // target race, the start position and the countdown lengths go to the target.
    bool Load(const char* city, const char* race, vlRaceBase* target);
    // Whether "tune/race/<city>/<race>.rac" opens and begins with a known race type: the cheap
    // check by which the front end offers only races that can load. Reads the first two words.
    static bool FileReads(const char* city, const char* race);
    // The race editor's test race: the race file it wrote into the user-data folder; false when
    // there is none or it is longer than a race file can be.
    bool LoadFromEditor();
    // Parses one race file; race types may read more.
    virtual bool Load(datAsciiTokenizer& t, vlRaceBase* target);
    // "tune/race/<city>/<file>.srac"; false when it cannot be opened.
    bool LoadPathFindingShortcuts(const char* city, const char* file);
    void ReadPathFindingShortcuts(datAsciiTokenizer& t);
    // "tune/city/<city>.reset" of the configured city; two entries at the origin without one.
    void LoadResetPositions();
    void ReadResetPositions(datAsciiTokenizer& t);
    // A ground fog for each fog zone (radii: the ellipse's x, 5, the ellipse's z), placed and
    // listed for drawing; zones past the fogs' limit are reported and skipped.
    void CreateFogs() const;
    // The weather's "Rain" entries become the rain zones (the earlier ones go).
    void SetRainZones() const;
    // Places the race file's own bangers (none in a network race) through the banger manager:
    // each stands at its position turned by its heading about the vertical axis.
    void PlaceBangers() const;
    // The start position and pre-race cameras of the city's default race.
    bool LoadPreRaceInfo(const char* city);
    void ReadPreRaceInfo(datAsciiTokenizer& t);

    // The heading of a start direction: atan2(-dx, -dz), y ignored.
    static float HeadingOf(const Vector3& direction);
    // A reset heading in degrees reduced below 361 and turned into radians.
    static float ResetHeading(float degrees);
    // A percent as a fraction: outside [0, 100) or not a number gives 1.
    static float PercentToFraction(float percent);

    // Participants: the player records of the configured player count, then the opponents'.
    void BuildParticipants(int players);
    // The participant table for the configuration's players (present: a car is chosen and, once
    // the player manager exists, it has the player), then the start grid.
    virtual void PlaceParticipants();
    // Puts each present player's car on its grid place around reset position 0 (its reset
    // position from now on).
    void PlaceStartGrid();
    // A player who left the network race: its player leaves the player manager's slot and the
    // racer list, its car leaves the world, and the race no longer counts it as present (it
    // neither races, finishes nor shows in the results). Slots outside 0..7 are ignored.
    void PlayerQuitGame(int player);
    // Restarts the race: every participant's record and the teams back to their start, no one
    // finished.
    virtual void Reset();
    int  GetParticipantCount() const { return static_cast<int>(mParticipants.size()); }
    vlRaceProgress& GetProgress(int i) { return *mParticipants[static_cast<std::size_t>(i)]; }

    // Whether a position is inside checkpoint i: within radius + 0.9 m horizontally (4.5 m more
    // when widened, except at the last checkpoint), above 1 m below its centre and below its
    // height. The squared horizontal distance goes to `distance2` when given.
    bool IsInCheckpoint(int i, const Vector3& position, bool widen, float* distance2) const;
    // The offset of grid place k of n players from the start with heading h.
    static Vector3 StartGridOffset(int k, int n, bool customRace, float heading);
    // The player slot of each grid place, drawn from a generator seeded by the city, weather and
    // time of day, so every run places the same way; returns the number placed.
    static int StartGridOrder(int city, int weather, int timeOfDay, int players, const bool present[], int order[]);

    // Standings and results.
    static bool TimesEqual(float a, float b);
    // "%i:%02i:%02i" of minutes, seconds and hundredths, at most 99:59:99.
    static void FormatRaceTime(float seconds, char* text, int size);
    // Every participant's place and the places of teams 1 and 2, and each opponent's lead: the
    // least, over the present players, of the player's remaining distance (0 once finished)
    // minus the opponent's (the float maximum without a player), which the opponent's AI drives
    // by (rubber-banding).
    void UpdateStandings(bool scoreMode, bool teams);
    // The lead of opponent i from the last standings; 0 before them and outside the race.
    float GetOpponentLead(int i) const;
    // Whether the record of opponent i says it has finished; false outside the race.
    bool  OpponentFinished(int i) const;
    // A race type's remaining distance of a participant; the base knows none (-1).
    virtual void UpdateProgress(int participant, vlRaceProgress& progress);
    // Flag and bomb races count scores; the opposing team modes count teams.
    static bool IsScoreMode(int raceType);
    static bool IsTeamMode();
    void AddScore(int i, int delta, bool teams);
    void InsertFinisher(int i);
    void BuildFinishOrder(bool network);
    // The points a networked race reports for the local peer: beaten players times the
    // multiplier of its place (10, 5, 2, 1); -1 when it is not among the first four.
    int  NetworkRacePoints(int localPeer) const;
    // Per frame while a clock runs: remaining times fall by dt; each player crossing a 5-second
    // mark is told through `notice` (player, seconds), a player out of time is timed out.
    void UpdateTimeLimits(float dt, void (*notice)(int player, int seconds));

    // Per frame: with the result popup's buttons up (also while the race state saves), player
    // 0's popup keys move the highlight between them and accept runs the highlighted one (Retry:
    // save again, Cancel: on to the results). Then, unless the race state is saving: a car
    // fallen below kFallHeight is put back at its reset placement (and its camera reset); while
    // racing, each controller's cinematic camera setting goes to its player's camera set.
    virtual void Update();
    // Per frame of the running simulation: every participant's seen-this-frame is cleared, a
    // finished player loses control, and the standings follow each participant's progress. Race
    // types add their rules.
    virtual void UpdateRules();
    // A race type's notice that a player's race ended (finished, timed out or arrested).
    virtual void PlayerFinished(int) {}
    // A racer (by racer index) bumped the flag carrier; only the battle races act on it.
    virtual void StealFlag(int /*carrier*/, int /*other*/) {}
    static constexpr float kFallHeight = -40.0f;
    // The race's drawing in a player's view: the name tags over the other cars, then every
    // checkpoint marker shown to the viewer.
    void Draw(int viewer) const;
    // A name tag: its label and the icon colour entry it is drawn in.
    static constexpr int kNameTagSize = 64;
    struct NameTag {
        char text[kNameTagSize] = {};
        int  kind = 0;
    };
    // Opponent i's tag: kind 2 while its AI is after a car, else 1 while it drives normally.
    static NameTag OpponentTag(int opponent, bool hasTarget, bool firstMode);
    // Player i's tag: the peer's name in a network game (none: null or empty), coloured by team
    // in team modes.
    static NameTag PlayerTag(int player, const char* peerName, bool teams, int team);
    // The depth comparison of the tags: behind what stands in front of them with occlusion on.
    static std::uint32_t NameTagDepthTest(bool occlusion);
    // The viewer's tags over every visible opponent (with the AI on) and every other present
    // player, while the viewer's HUD is drawn; the render state is left as it was.
    virtual void DrawNameTags(int viewer) const;
    // The race type's checkpoint markers for the viewer, inside the markers' drawing state.
    virtual void DrawMarkers(int /*viewer*/) const {}
    // The save display at the race's end, per frame while the race state saves: a wrong card
    // or a save error puts the result popup up with "HUD_IO_Retry" (save again) and
    // "HUD_IO_Cancel" (on to the results) and takes control from the players.
    void DrawSaveStatus();
    enum SaveStatus : std::uint8_t { kSaveWriting, kSaveWrongCard, kSaveError, kSaveAsked = 4 };
    std::uint8_t mSaveStatus = kSaveWriting;
    // Actions of the result popup's buttons.
    enum ResultButton : int { kButtonNone, kButtonRetry, kButtonCancel };
    // The participants (players present and opponents) that have finished.
    int  GetFinishedCount() const;
    // The participants that race: present players and opponents.
    int  GetRacingCount() const;
    // Where the AI last put opponent i's car, for the race types' rules; an opponent the AI
    // never reported has no position and passes nothing. An index outside the race is ignored.
    void SetOpponentPosition(int i, const Vector3& position);
    bool GetOpponentPosition(int i, Vector3& position) const;
    // The participant index of opponent i: the players' records come first.
    int  OpponentParticipant(int i) const { return GetParticipantCount() - static_cast<int>(mOpponentProgress.size()) + i; }
    int          GetFinishCount() const { return mFinishCount; }
    // The participant that finished in place k (0 first), -1 outside the finishers.
    int          GetFinisher(int k) const { return k >= 0 && k < mFinishCount ? mFinishOrder[k] : -1; }

    // The camera flight before the countdown.
    float GetPreRaceCameraLength() const;
    void  StartPreRaceCameras();
    // Advances the flight; true while it still runs.
    bool  UpdatePreRaceCameras(float dt) { return mPreRaceCam.Update(dt); }
    void  ResetPreRaceCameras() { mPreRaceCam.Reset(); }

    // The end of the race: the outcome reported once, then (except in find-hook, follow and
    // lose-the-cops races, and in a network game while the local player types or pauses) the
    // results page.
    virtual void FinishRace(int aborted);
    // The pause menu's result popup becomes the race's: the headline ("hud_you_win" for the
    // sole winner on controller 0 of a one-view game, "Player %d Won", "hud_tie",
    // "hud_you_lost"; team headlines in team score modes) and a row per finisher with its status
    // ("arrested", "incomplete", "hud_time_up" or "%i:%02i:%02i"), or per racer with its score.
    // The finish order, headline and rows are also written to the log.
    virtual void ShowResults(int aborted);
    virtual void SetResultRowName(int participant, int row);
    // Row `row` shows team `team` ("red_team" or "blue_team") and its score.
    virtual void ShowTeamScore(int row, int team);
    void RemoveResultPopup();
    vlPopup* GetResultPopup() const { return mResultPopup; }
    // Reports the outcome to the career once per race (until the mark is cleared); never in a
    // replay.
    void ReportResultOnce(int lost);
    void ClearResultReported() { mResultReported = false; }
    // Cars that became unlocked during the race: logged, remembered by the pause menu and
    // announced on the local player's HUD lines 20, 19 and (a second car) 21.
    virtual void AwardCars();
    // In adventure mode, the first ability unlocked during the race: HUD lines 19 and 20.
    virtual void AwardAbilities();
    // What is unlocked now, for the awards to compare with at the end.
    void SnapshotUnlocks();
    // The hookman's name when the race has one; opponents have no names yet.
    const char* GetOpponentName(int n) const;
    // The speech key of opponent n: "LP0<n>" in the first city, then the opponent's name, or
    // "B" (flag and bomb races), "RE" (custom races) or "C".
    void GetSpeechKey(char* text, int size, int n) const;
    bool IsPlayerWinner(int i) const { return i >= 0 && i < kMaxPlayers && mPlayerProgress[i].winner != 0; }
    bool IsPlayerFinished(int i) const { return i >= 0 && i < kMaxPlayers && mPlayerProgress[i].finished != 0; }

    std::int32_t GetRaceType() const { return mRaceType; }
    int          GetOpponentCount() const { return mOpponentCount; }
    int          GetCheckpointCount() const { return static_cast<int>(mCheckpoints.size()); }
    int          GetNumLaps() const { return mNumLaps; }
    const vlRaceOpponentDef&    GetOpponent(int i) const { return mOpponents[i]; }
    const std::vector<vlRaceHelicopterDef>& GetHelicopters() const { return mHelicopters; }
    const vlRaceCheckpointData& GetCheckpoint(int i) const { return mCheckpoints[i]; }
    // The race's shortcuts; a path graph appends the lap shortcut it joins.
    std::vector<vlRaceShortcut>& GetShortcuts() { return mShortcuts; }
    const std::vector<vlRaceShortcut>& GetPathFindingShortcuts() const { return mPathFindingShortcuts; }

    // What the race file gave.
    std::int32_t  mRaceType = 0;
    std::int32_t  mOpponentCountRead = 0;
    std::int32_t  mOpponentCount = 0;
    std::vector<vlRaceOpponentDef>    mOpponents;
    std::vector<vlRaceCheckpointData> mCheckpoints;
    std::vector<vlRaceShortcut>       mShortcuts;
    std::vector<vlRaceShortcut>       mPathFindingShortcuts;
    std::vector<vlRaceHelicopterDef>  mHelicopters;
    std::vector<vlRacePropDef>        mProps;
    std::vector<vlRaceScriptedAmbient> mScriptedTraffic;
    std::vector<vlRaceWeatherZone>    mWeatherZones;
    std::vector<vlRaceRoadDensity>    mAmbientRoads;
    std::vector<std::int32_t>         mClosedRoads;
    std::vector<vlRaceCameraNode>     mPreRaceCameras;
    std::vector<vlRaceSoundDef>       mSounds;
    std::vector<vlRaceCopNode>        mCopNodes;
    vlRaceResetPosition               mStartPosition;   // "PlayerPosDir" or "MultiPlayer"
    std::vector<vlRaceResetPosition>  mResetPositions;
    std::vector<std::string>          mResetNames;
    vlRaceTriggerSet mTriggers;
    vlPickUpManager  mPowerUps;
    vlRacePeds       mPeds;
    std::int32_t mNumLaps = 1;
    float        mRaceStartTime = 0.0f;
    float        mTrafficDensity = 0.666f;
    float        mPedDensity = 0.05f;
    std::string  mHookmanName;
    std::string  mBreakinHookmanName;
    std::uint8_t mPreRaceAudio[6] = {0, 0, 0, 0, 1, 0};
    std::uint8_t mRaceAudio[7] = {1, 1, 1, 1, 1, 1, 1};
    static constexpr int kMaxPlayers = 8;
    static constexpr int kMaxParticipants = kMaxPlayers + 11;
    vlPlayerRaceProgress         mPlayerProgress[kMaxPlayers];
    std::vector<vlRaceProgress>  mOpponentProgress;
    std::vector<vlRaceProgress*> mParticipants;
    std::vector<Vector3>         mOpponentPositions;
    std::vector<std::uint8_t>    mOpponentReported;
    std::vector<float>           mOpponentLead;
    bool                         mPlayerPresent[kMaxPlayers] = {};
    vlRaceTeam                   mTeams[3];
    std::int32_t                 mTeamOf[kMaxParticipants] = {};
    // Every racer can finish, so the order has room for all of them.
    std::uint8_t                 mFinishOrder[kMaxParticipants] = {};
    std::int32_t                 mFinishCount = 0;
    bool                         mTimeLimitActive = false;
    float        mFollowMaxDistance = 200.0f;
    float        mFollowCountdown = 5.0f;
    std::int32_t mCameraTransition = kEndOfPreRaceCamera;
    // The countdown record the header writes, for the race state to take.
    float        mBeforeCountdownLength = 0.5f;
    float        mCountdownLength = 3.0f;
    float        mFinishedLength = 1.5f;
    bool         mShowCountdown = true;
    bool         mAudioDelayedCountdown = false;
    vlPreRaceCam mPreRaceCam;
    bool         mResultReported = false;
    // HUD lines of the unlock announcements.
    static constexpr int kLineUnlockName = 19, kLineUnlockText = 20, kLineUnlockSecond = 21;
    enum Ability { kAbilitySlipstream, kAbilityBurnout, kAbilityInAir, kAbilityTwoWheel, kAbilityNitro, kAbilityCount };
    std::uint64_t mCarsAtStart = 0;
    bool          mAbilitiesAtStart[kAbilityCount] = {};

private:
    static bool AbilityUnlocked(const vlUnlocking& unlocks, int ability);
    // A player record whose slot has no player: it neither races nor finishes.
    bool IsEmptySlot(int participant) const;
    void RunResultButton();
    void SetHeadline(bool score);
    void AddResultRow(int participant);
    void AddScoreRow(int participant);

    vlPopup* mResultPopup = nullptr;   // the pause menu's, not owned
    char     mHeadline[48] = {};
    // Texts the HUD lines and popup rows keep pointing to.
    char     mAwardKeys[2][32] = {};
    char     mSpeechKeys[kMaxParticipants][32] = {};

    void ReadHeader(datAsciiTokenizer& t, vlRaceBase& target);
    void ReadSections(datAsciiTokenizer& t);
    void ReadOpponents(datAsciiTokenizer& t);
    bool ReadOpponent(datAsciiTokenizer& t, vlRaceOpponentDef& def);
    void ReadCheckpoints(datAsciiTokenizer& t);
    void ReadProps(datAsciiTokenizer& t);
    void ReadHelicopter(datAsciiTokenizer& t, vlRaceHelicopterDef& def);
    void ReadScriptedAmbient(datAsciiTokenizer& t, vlRaceScriptedAmbient& def);
    void ReadWeather(datAsciiTokenizer& t, vlRaceWeatherZone& zone);
    void ReadAmbientRoads(datAsciiTokenizer& t);
    void ReadClosedRoads(datAsciiTokenizer& t);
    void ReadCameras(datAsciiTokenizer& t);
    void ReadSounds(datAsciiTokenizer& t);
    void ReadCopNodes(datAsciiTokenizer& t);
    void LimitOpponents();
};
