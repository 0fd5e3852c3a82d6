#pragma once
// vlPlayerFactory: assembles a human player's complete car, one part a step, in the order car,
// simulation (vlCarSim::Build: with nitro and AI driving parameters, tuned from
// "tune/vehicle/<car>.vehCarSim", reset at the default start), input, render model, damage,
// stuck detector, gyro, driver, force feedback, tyre tracks, wheel particles, power-up state
// and sound, so that later parts can bind to earlier ones; then it lists the car with the vehicle manager when there is one.
//
// The player keeps the car; the factory keeps nothing. A player whose input channel is -1 gets
// a car without an input. Needs the physics level the car joins to be current. Main thread only.

#include <memory>

#include "racing/zel/src/vehicle/Factory.h"

class gfxTexture;
class vlCar;

class vlPlayerFactory : public vehFactory {
public:
    vlPlayerFactory(const char* carName, int unused, int playerIndex, int inputChannel);

    // The built car, or none when no car was made.
    std::unique_ptr<vlCar> Build();
    vlCar* GetCar() const;

    // The particle set of the wheels in that city.
    static const char* ParticleSetFor(const char* city);
    // The car's headlight pattern (one reference, or none): "fx_headlight_xenon" for
    // "vp_s2000", else the first material's texture of "<car>_xboxheadlight_h" when that model
    // exists, else "fx_headlight_tex"; clamped in both directions.
    static gfxTexture* HeadlightPattern(const char* carName);

protected:
    void MakeCar() override;
    void MakeInput() override;
    void MakeSim() override;
    void MakeModel() override;
    void MakeDamage() override;
    void MakeAudio() override;
    void MakeFeedback() override;
    virtual void MakeStuck();
    virtual void MakeGyro();
    virtual void MakeDriver();
    virtual void MakeTracks();
    virtual void MakeWheelParticles();
    // The burnout smoke and the turbo trails, set up from the car's locators.
    virtual void MakeSmoke();
    virtual void MakePowerUpState();

private:
    static gfxTexture* HeadlightPatternTexture(const char* carName);

    int m_playerIndex;
    int m_inputChannel;
};
