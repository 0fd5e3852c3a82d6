/*
 * Keeps the game cars' damage, audio and model parts in lists beside the engine's own, so that
 * they can be updated in passes. Add and Remove change both sets together, and a vehicle that is
 * not a vlCar goes only into the engine's. The lists hold plain pointers, so a car must be removed
 * while its parts are still alive.
 */
#include "racing/vlcar/CarManager.h"

#include "racing/vlcar/Car.h"
#include "racing/vlcar/audio/CarAudio.h"
#include "racing/vlcar/damage/CarDamage.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/zel/src/memory/New.h"

namespace {

template <class T>
void Append(vehPartList<T>& list, T* part)
{
    // Null parts and full lists are skipped silently, so a car without audio takes no slot.
    if (part && list.count < list.size)
        list.items[list.count++] = part;
}

template <class T>
void Delete(vehPartList<T>& list, T* part)
{
    if (part)
        vehAutoMgr::DelElement(list, part);
}

// The game parts of a vehicle, when it is a game car.
const vlCar* AsCar(const vehAuto& vehicle) { return dynamic_cast<const vlCar*>(&vehicle); }

} // namespace

vlCarManager* vlCarManager::Create(int capacity)
{
    auto* manager = memNew vlCarManager(capacity);
    vehAutoMgr::SetInstance(manager);
    return manager;
}

void vlCarManager::Destroy()
{
    // The global pointer is cleared before the delete, so anything looking for the manager during
    // destruction finds none.
    vehAutoMgr* manager = vehAutoMgr::GetInstance();
    vehAutoMgr::SetInstance(nullptr);
    delete manager;
}

vlCarManager* vlCarManager::GetInstance() { return dynamic_cast<vlCarManager*>(vehAutoMgr::GetInstance()); }

vlCarManager::vlCarManager(int capacity) : vehAutoMgr(capacity)
{
    m_damages.Init(capacity);
    m_audios.Init(capacity);
    m_models.Init(capacity);
}

vlCarManager::~vlCarManager()
{
    // A manager that is not the global one must leave the pointer alone when it dies.
    if (vehAutoMgr::GetInstance() == this)
        vehAutoMgr::SetInstance(nullptr);
}

bool vlCarManager::Add(vehAuto& vehicle)
{
    // The engine's refusal comes first, so a rejected car leaves no parts behind in the game
    // lists.
    if (!vehAutoMgr::Add(vehicle))
        return false;
    if (const vlCar* car = AsCar(vehicle)) {
        Append(m_damages, car->GetCarDamage());
        Append(m_models, car->GetCarModel());
        Append(m_audios, car->GetCarAudio());
    }
    return true;
}

void vlCarManager::Remove(vehAuto& vehicle)
{
    if (const vlCar* car = AsCar(vehicle)) {
        Delete(m_damages, car->GetCarDamage());
        Delete(m_models, car->GetCarModel());
        Delete(m_audios, car->GetCarAudio());
    }
    vehAutoMgr::Remove(vehicle);
}

void vlCarManager::UpdateAll()
{
    // The engine's pass goes first because vlCar::Update gives the audio its position for this
    // frame.
    vehAutoMgr::UpdateAll();
    m_models.ForEach([](vlCarModel& model) { model.Update(); });
    m_audios.ForEach([](vlCarAudio& audio) { audio.Update(); });
    m_damages.ForEach([](vlCarDamage& damage) { damage.Update(); });
}
