#pragma once
// aiCopMgr: the tables the police share, fixed in size and static: the registered police-car
// controllers (16), the helicopters (4), the areas where police may not respawn (2) and the offence table (16) in
// which police cars pool what they know about suspects. The race layer clears them when a race
// starts loading; police controllers register themselves as their opponents are built and call
// for backup through CallBackup, which brings at most two more cars into a pursuit.
//
// A 17th police car is a fatal error (the opponent manager refuses such race files before);
// a fifth helicopter and a third immune area are reported and ignored, a full offence table ignores new suspects. The
// cop and helicopter tables hold borrowed references (each removes itself before it goes);
// the areas are copied in. Main thread only, unguarded.

#include "racing/zel/src/math/Vector.h"

#include <cstdint>

class aiCopController;
class aiCopHeli;
class aiRailNetwork;
class aiRouter;

struct aiRespawnImmuneArea {
    Vector3 centre{0.0f, 0.0f, 0.0f};
    float   radius2 = 0.0f;   // squared radius
};

// A suspect as the police know it: an obstacle (by index) and its offence level 0..4.
struct aiOffenceRecord {
    int          target = -1;
    std::int32_t level = 0;
};

// A suspect as a police car sees it when judging the offence.
struct aiOffenceCandidate {
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 velocity{0.0f, 0.0f, 0.0f};
    Vector3 backward{0.0f, 0.0f, 1.0f};   // the third matrix row
    bool    player = false;
};

class aiCopMgr {
public:
    static constexpr int kCops = 16, kHelicopters = 4, kAreas = 2, kOffences = 16;
    static constexpr int MaxPursuers = 3;

    static void Reset();

    static bool AddCop(aiCopController* cop);
    static bool RemoveCop(aiCopController* cop);
    static int  CopCount() { return s_copCount; }

    static bool AddHelicopter(aiCopHeli* helicopter);
    static bool RemoveHelicopter(const aiCopHeli* helicopter);
    static int  HelicopterCount() { return s_helicopterCount; }
    // Each registered helicopter in order: once a frame and at a restart.
    static void UpdateHelicopters();
    static void ResetHelicopters();
    // Each registered helicopter's body, or searchlight, in the current view.
    static void DrawHelicopters();
    static void DrawSearchlights();

    // The cops in a pursuit of the record's target, leaving out those whose car is out of
    // action: following, chasing or attacking (pursuers), attacking only (attackers), and those
    // attacking before a controller in the table (0 for a controller not registered).
    static int  CountPursuers(const aiOffenceRecord& record);
    static bool HasPursuerRoom(const aiOffenceRecord& record) { return CountPursuers(record) < MaxPursuers; }
    static int  CountAttackers(const aiOffenceRecord& record);
    static int  CountAttackersBefore(const aiOffenceRecord& record, const aiCopController* controller);
    // Chasing or attacking the target.
    static bool IsPursued(int target) { return CountChasing(target) > 0; }
    static int  CountChasing(int target);

    static bool AddRespawnImmuneArea(const aiRespawnImmuneArea& area);
    static void ClearImmuneAreas() { s_areaCount = 0; }
    static bool IsOutsideImmuneAreas(const Vector3& point);
    // The first area holding the point and its radius; none when outside all.
    static const aiRespawnImmuneArea* FindImmuneArea(const Vector3& point, float& radius);

    static void                   ClearOffences() { s_offenceCount = 0; }
    static void                   NoteOffence(const aiOffenceRecord& record);
    static const aiOffenceRecord* FindOffence(int target);

    // Brings free cops (not the excluded one) into the pursuit of the record's target until
    // MaxPursuers cars take part: at most two join per call. A cop already on the target
    // counts; one that keeps a worse offender does not. The count taking part besides the caller.
    static int CallBackup(const aiCopController* excluded, const aiOffenceRecord& record);

    // The offence of a candidate, 0..4: speeding over 60 or 100 mph, driving off the road, or
    // against the lanes of a street or freeway; a player's offence weighs one level more.
    static int OffenceLevel(const aiOffenceCandidate& candidate, const aiRailNetwork& network, const aiRouter& router);

private:
    static void EachHelicopter(void (aiCopHeli::*operation)());
    // The registered cops before index end whose car is in action, on the target, in a state.
    static int CountIn(int target, bool (*inState)(int), int end);

    static aiCopController*           s_cops[kCops];
    static int                        s_copCount;
    static aiCopHeli*                 s_helicopters[kHelicopters];
    static int                        s_helicopterCount;
    static aiRespawnImmuneArea        s_areas[kAreas];
    static int                        s_areaCount;
    static aiOffenceRecord            s_offences[kOffences];
    static int                        s_offenceCount;
};
