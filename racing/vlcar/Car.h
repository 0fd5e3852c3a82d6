#pragma once
// vlCar: one racing vehicle of the game, a physics instance of the level (kind 7) and the
// vehicle object that owns the car's parts in one. Besides those parts it owns its tyre-track
// strips (one per wheel), its wheel particles and its power-up state, each optional.
//
// Its per-frame Update (last in the vehicle manager's pass) lays tyre tracks, adds the extra
// gravity of a car in the air, steps the power-up state and runs the recovery side of the
// simulation's state machine: crashed and wiped-out cars stand up when the damage model's
// wipeout timer ends (an opponent's wreck that its AI gets out itself is left to it), and a
// motorcycle lying on its side wipes out. Deactivate takes the car out
// of the level, the vehicle manager and its model type's drawing; a car still listed there is removed when destroyed.
// Main thread only; nothing allocates per frame.

#include <cstdint>
#include <memory>

#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/vehicle/Auto.h"

class fxTrack;
class vehWheelPtx;
class vlCarAudio;
class vlCarDamage;
class vlCarModel;
class vlCarSim;
class vlCarSmoke;
class vlPowerUpState;

class vlCar : public phInst, public vehAuto {
public:
    static constexpr int kClassType = 7;

    vlCar();
    ~vlCar() override;

    // phInst
    int  GetClassType() const override { return kClassType; }
    void GetVelocityAtPoint(const Vector3& point, Vector3& out) const override;
    // Sorts out impacts the car ignores, then hands the rest to the driver and the damage
    // model; always false.
    bool OnImpact(phImpactList& impacts, phInst* other) override;

    // vehAuto
    void Reset() override;
    void Update() override;

    void Deactivate();
    bool IsDeactivated() const { return deactivated != 0; }

    void SetTracks(int count, std::unique_ptr<fxTrack[]> tracks);
    void SetWheelParticles(std::unique_ptr<vehWheelPtx> particles);
    void SetPowerUpState(std::unique_ptr<vlPowerUpState> state);
    void SetSmoke(std::unique_ptr<vlCarSmoke> smoke);

    vlCarSim*       GetCarSim() const;
    vlCarModel*     GetCarModel() const;
    vlCarAudio*     GetCarAudio() const;
    vlCarDamage*    GetCarDamage() const;
    int             GetTrackCount() const { return m_trackCount; }
    fxTrack&        GetTrack(int i) const;
    vehWheelPtx*    GetWheelParticles() const { return m_wheelPtx.get(); }
    vlPowerUpState* GetPowerUpState() const { return m_powerUps.get(); }
    // The burnout and turbo smoke, drawn with the car; none for a car built without it.
    vlCarSmoke*     GetSmoke() const { return m_smoke.get(); }

    std::uint8_t playerIndex = 0;
    std::uint8_t opponent = 0;
    std::uint8_t damageFromPlayersOnly = 0;
    std::uint8_t deactivated = 0;
    // Whether the car competes for places; the opponent AI writes it (a hookman waiting while
    // another leads a ride does not).
    std::uint8_t competitor = 1;

private:
    void LayTracks();
    void AirGravity();
    void Recover();
    // Stands the car on the ground where it is, facing the simulation's latched direction.
    void SetUprightInPlace();

    int                             m_trackCount = 0;
    std::unique_ptr<fxTrack[]>      m_tracks;
    std::unique_ptr<vehWheelPtx>    m_wheelPtx;
    std::unique_ptr<vlPowerUpState> m_powerUps;
    std::unique_ptr<vlCarSmoke>     m_smoke;
};
