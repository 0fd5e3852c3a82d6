#pragma once
// aiCarFactory: assembles the car of one AI opponent through the engine's build: the car, its
// simulation (with nitro and the AI driving parameters), the AI driver (aiVehInput) as its
// input, render model, damage and sound (and the engine's disabled feedback); then tyre tracks, the stability assistant, the driver character and the power-up state;
// finally the car joins the vehicle manager when there is one. An AI car carries its opponent
// index in its identification word (index × 16 + 24) and 128 + index as its power-up and audio
// index, so it is never taken for a player's.
//
// Assemble hands the car to the caller (none when the car could not be made: the build stops
// there). Needs the physics level the car joins to be current. Main thread only.

#include "racing/zel/src/vehicle/Factory.h"

#include <memory>

class aiVehInput;
class vlCar;

class aiCarFactory : public vehFactory {
public:
    static constexpr int kIndexBit = 128;

    aiCarFactory(const char* carName, int opponentIndex);

    std::unique_ptr<vlCar> Assemble();

protected:
    void MakeCar() override;
    void MakeSim() override;
    void MakeInput() override;
    void MakeModel() override;
    void MakeDamage() override;
    void MakeAudio() override;

private:
    vlCar* Car() const;
    // The parts the engine's build leaves out: tyre tracks, gyro, driver and power-up state.
    void   MakeExtras(vlCar& car);

    int m_index;
};
