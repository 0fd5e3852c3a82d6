#pragma once
// aiRacerController: the controller of an ordinary racing opponent. On top of the brain it rams,
// fishtails and blocks the cars its personality names, takes out a fast police car that pursues
// a player beside it, fires the turbo on long straights, drives its pre-race path through the
// countdown and idles once the race has it finished.
//
// The geometric tests take my position and velocity and the target's; the ram cooldown (1.5 s)
// is shared by every racer, so two racers never start rams within 1.5 s of each other. Every
// random draw comes from the shared generator (coreRand), in the order the manoeuvres ask.
// Main thread only.

#include "racing/vlai/brain/Brain.h"

// Me and a target as the manoeuvre tests see us.
struct aiRacerPair {
    Vector3 me{0.0f, 0.0f, 0.0f};
    Vector3 myVelocity{0.0f, 0.0f, 0.0f};
    Vector3 target{0.0f, 0.0f, 0.0f};
    Vector3 targetVelocity{0.0f, 0.0f, 0.0f};
};

class aiRacerController : public aiBrain {
public:
    // The race clock of the last ram any racer started; every Reset puts it 1.51 s before 0.
    static constexpr float kNoRamYet = -1.51f;

    aiRacerController(int raceLineMode, const aiBrainWorld& world, aiBrainOwner* owner, int racerIndex,
                      float initialSpeed);

    void Reset() override;
    void UpdateWaitingForStart(const aiBrainCar& car, const aiBrainFrame& frame) override;
    void ResetDriving() override;
    int  GetTarget() const override { return PersonalityTarget(); }
    bool IsFinished() const override { return m_finished != 0; }
    void PreThink(const aiBrainCar& car, const aiBrainFrame& frame) override;
    Vector3 PostUpdate(const aiBrainCar& car, float dt) override;

    bool TryRam(int target) override;
    bool TryFishtail(int target) override;
    bool TryBlock(int target) override;
    bool TryUseTurbo() override;
    // The first police car (in the opponents' order) pursuing the player that ConsiderAttack
    // accepts is attacked for 0.5 s.
    bool TryAttackCops(int player) override;
    // Whether a running ram or fishtail may go on (no cooldown, no draw).
    bool TestRam(int target) override;
    bool TestFishtail(int target) override;

    // The manoeuvre tests: the geometry alone, and with the cooldown and draws of a new start.
    static bool RamGeometry(const aiRacerPair& pair);
    static bool FishtailGeometry(const aiRacerPair& pair);
    static bool BlockGeometry(const aiRacerPair& pair);
    // Police car and player both within about 31.6 m, the player not more than 7 m behind me
    // along my forward axis, the police car faster than 0.8 of my speed.
    static bool ConsiderAttack(const aiRacerPair& police, const Vector3& myForward, const Vector3& player);
    bool        TestRam(const aiRacerPair& pair, bool skipGate) const;
    bool        TestFishtail(const aiRacerPair& pair, bool withDraw) const;
    bool        TestBlock(const aiRacerPair& pair) const;

    int          RacerIndex() const { return m_racerIndex; }
    static float LastRamTime() { return s_lastRamTime; }

private:
    // Me and the obstacle with the index; false when there is none.
    bool Pair(int target, aiRacerPair& pair) const;

    std::int32_t m_racerIndex;
    float        m_initialSpeed;
    std::uint8_t m_finished = 0;
    // The car and race clock of the frame in progress, taken before the think.
    Vector3      m_position{0.0f, 0.0f, 0.0f}, m_velocity{0.0f, 0.0f, 0.0f}, m_forward{0.0f, 0.0f, -1.0f};
    float        m_clock = 0.0f;

    static float s_lastRamTime;
};
