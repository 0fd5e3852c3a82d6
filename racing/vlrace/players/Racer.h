#pragma once
// vlRacer: what players and AI opponents have in common: the car that races (owned), the
// place it resets to, its team. vlRacerList: every racer of the running race, players first,
// at most kMaxRacers; a 20th is refused. Both main thread only; nothing allocates per frame.

#include <cstdint>
#include <memory>

#include "racing/vlgame/world/obstacles/Obstacle.h"

class vlCar;

class vlRacer : public aiObstacle {
public:
    vlRacer();
    ~vlRacer() override;

    // The world matrix of the car's body (identity without one).
    const Matrix34& GetMatrix() const override;
    Vector3         GetVelocity() const override;
    float           GetExtents(float& halfWidth, float& halfLength) const override;

    // Back at the reset position, driving, out of the obstacle grid.
    virtual void Reset();
    // Stores the place and puts the car there, heading in radians about y.
    void SetResetPosition(float x, float y, float z, float heading);
    int  GetCarState() const;
    void SetCarState(int state);

    void   SetCar(std::unique_ptr<vlCar> car);
    vlCar* GetCar() const { return m_car.get(); }
    const float* GetResetPosition() const { return m_reset; }

    std::int32_t team = 0;

private:
    std::unique_ptr<vlCar> m_car;
    float                  m_reset[4] = {};
};

class vlRacerList {
public:
    static constexpr int kMaxRacers = 19;

    static vlRacerList* CreateInstance();
    static void         DestroyInstance();
    static vlRacerList* GetInstance();

    // The players of the player manager, in slot order (null for an empty slot).
    void Build();
    // False when the list is full.
    bool Add(vlRacer* racer);
    // Clears the first entry holding the racer; the count stays.
    void Remove(const vlRacer* racer);
    int      Count() const { return m_count; }
    vlRacer* Get(int i) const { return m_racers[i]; }

private:
    vlRacer* m_racers[kMaxRacers] = {};   // borrowed: their owners outlive the list
    int      m_count = 0;
};
