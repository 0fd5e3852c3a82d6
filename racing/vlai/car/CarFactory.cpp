/*
 * Puts together a computer-driven opponent's car. The Make steps work on the car held in
 * m_product, so MakeCar must come first, and MakeSim must precede the model and damage steps,
 * which use the simulation. Assemble takes the finished car over from Build, adds the parts that
 * need its simulation and controls, registers it with the vehicle manager if there is one, and
 * hands ownership to the caller.
 */
#include "racing/vlai/car/CarFactory.h"

#include "racing/vlai/car/VehInput.h"
#include "racing/vlcar/Car.h"
#include "racing/vlcar/audio/CarAudio.h"
#include "racing/vlcar/damage/CarDamage.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vlcar/powerups/PowerUpState.h"
#include "racing/vlcar/rider/CarDriverMotion.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlcar/sim/gyro/GameGyro.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/particles/Track.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/vehicle/AutoMgr.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

namespace {

constexpr std::uint32_t kAiTypeFlags = 64 | 1024;
constexpr int           kTrackPoints = 32;

} // namespace

aiCarFactory::aiCarFactory(const char* carName, int opponentIndex) : vehFactory(carName), m_index(opponentIndex) {}

vlCar* aiCarFactory::Car() const { return static_cast<vlCar*>(m_product.get()); }

std::unique_ptr<vlCar> aiCarFactory::Assemble()
{
    // A unique_ptr to the base doesn't convert to one of the derived type, so ownership passes
    // through the raw pointer. A null result stays null and is caught next.
    std::unique_ptr<vlCar> car(static_cast<vlCar*>(Build().release()));
    if (!car)
        return nullptr;
    MakeExtras(*car);
    if (vehAutoMgr* manager = vehAutoMgr::GetInstance())
        manager->Add(*car);
    return car;
}

void aiCarFactory::MakeCar() { m_product.reset(memNew vlCar); }

void aiCarFactory::MakeSim()
{
    vlCar* car = Car();
    // Nitro of index -1: no racer's.
    car->SetSim(vlCarSim::Build(m_name, *car, -1));
    if (phArchetype* archetype = car->GetArchetype())
        archetype->SetTypeFlag(kAiTypeFlags, true);
    // Equals (index + 1) x 16 + 8, so index 0 gives 24 and index 2 gives 56. The OR keeps flags
    // that are already set.
    car->flags = static_cast<std::uint16_t>(car->flags | (m_index * 16 + 24));
    car->playerIndex = static_cast<std::uint8_t>(m_index);
    car->opponent = 1;
}

void aiCarFactory::MakeInput()
{
    auto input = std::make_unique<aiVehInput>();
    input->Load();
    Car()->SetControls(std::move(input));
}

void aiCarFactory::MakeModel()
{
    auto model = std::make_unique<vlCarModel>();
    // Opponents show neither damage nor the high levels of detail.
    model->Setup(Car()->GetCarSim(), m_name, false, false);
    Car()->SetModel(std::move(model));
}

void aiCarFactory::MakeDamage()
{
    auto damage = std::make_unique<vlCarDamage>();
    damage->Init(*Car(), m_name);
    // The simulation gets a plain pointer while the car becomes the owner. This must precede the
    // move, which leaves damage empty.
    Car()->GetCarSim()->SetDamageModel(damage.get());
    Car()->SetDamage(std::move(damage));
}

void aiCarFactory::MakeAudio()
{
    auto audio = std::make_unique<vlCarAudio>(true);   // computer-driven cars have the reduced set
    audio->player = static_cast<std::uint8_t>(m_index | kIndexBit);
    vlAudioManager* manager = vlAudioManager::GetInstance();
    audio->Init(Car(), m_name, manager ? manager->GetGroup(vlAudioManager::kOpponentCarGroup) : nullptr);
    Car()->SetAudio(std::move(audio));
}

void aiCarFactory::MakeExtras(vlCar& car)
{
    const vlCarSim* sim = car.GetCarSim();
    const int       wheels = sim->GetNumWheels();
    auto            tracks = std::make_unique<fxTrack[]>(static_cast<unsigned>(wheels));
    for (int i = 0; i < wheels; ++i)
        tracks[i].Init(sim->GetWheel(i).GetWidth(), kTrackPoints);
    car.SetTracks(wheels, std::move(tracks));
    car.SetGyro(vlMakeGameGyro(*car.GetCarSim(), m_name, car.GetControls(), false));
    const auto* model = static_cast<const vlCarModel*>(car.GetModel());
    car.SetDriver(vlMakeGameDriver(*car.GetCarSim(), car.GetControls(), m_name, false, model ? model->paintVariant : 0));
    // Adds the bit that MakeAudio ORs in; both give the same number as long as m_index and
    // kIndexBit share no bits.
    car.SetPowerUpState(std::make_unique<vlPowerUpState>(m_index + kIndexBit, &car));
}
