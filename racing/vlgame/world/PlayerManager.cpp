/*
 * Owns player 0's car and feeds it one input word per Update, taken from a replaceable source
 * function. The physics level must be set before Create, because only the constructor adds the car
 * to it.
 */
#include "racing/vlgame/world/PlayerManager.h"

#include "racing/vlgame/world/CityWorld.h"
#include "racing/vlgame/world/PhysWorld.h"
#include "racing/vlgame/world/StubCar.h"
#include "racing/zel/src/core/Output.h"
#include "racing/vlgame/game/Keys.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/phcore/level/LevelSimple.h"

namespace {


vlPlayerManager* g_players = nullptr;

std::uint16_t ArrowKeys(int)
{
    // Keys held together combine: up and left give both bits in one word.
    std::uint16_t word = 0;
    if (vlKeys::Current().Held(vlKey::kUp))
        word |= vlStubCar::kAccelerate;
    if (vlKeys::Current().Held(vlKey::kDown))
        word |= vlStubCar::kBrake;
    if (vlKeys::Current().Held(vlKey::kLeft))
        word |= vlStubCar::kLeft;
    if (vlKeys::Current().Held(vlKey::kRight))
        word |= vlStubCar::kRight;
    return word;
}

// Kept outside the manager, so a source can be set before Create and outlasts Destroy.
vlPlayerManager::InputSource g_source = ArrowKeys;

} // namespace

vlPlayerManager* vlPlayerManager::Create()
{
    if (!g_players)
        g_players = new ("vlPlayerManager", 1) vlPlayerManager;
    return g_players;
}

void vlPlayerManager::Destroy()
{
    delete g_players;
    g_players = nullptr;
}

vlPlayerManager* vlPlayerManager::GetInstance() { return g_players; }

void vlPlayerManager::SetInputSource(InputSource source) { g_source = source ? source : ArrowKeys; }

vlPlayerManager::vlPlayerManager() : m_car(new ("vlPlayerManager", 2) vlStubCar("stubcar"))
{
    if (!vlPhysWorld::level)
        return;
    // With a level but no city, the car starts 2 units above the origin.
    const vlCityLevel* city = vlCityLevel::GetInstance();
    const Vector3 start = city ? city->World().carStart : Vector3{0.0f, 2.0f, 0.0f};
    // A full level is only reported; the car still exists, so Update and Draw have one to work on.
    if (!m_car->AddToLevel(*vlPhysWorld::level, start))
        coreErrorf("vlPlayerManager - no room in the physics level for player 0's car");
}

vlPlayerManager::~vlPlayerManager() { delete m_car; }

// The source sees the frame number before it is raised: 0 on the first call, and 0 again after
// Reset.
void vlPlayerManager::Update() { m_car->Drive(g_source(m_frame++)); }

void vlPlayerManager::Draw()
{
    constexpr float kLightHeight = 10.0f;
    constexpr float kLightStrength = 8.0f;
    const Vector3   position = m_car->Position();
    m_car->DrawShadow({position.x, position.y + kLightHeight, position.z}, kLightStrength);
}

void vlPlayerManager::Reset()
{
    m_frame = 0;
    m_car->Reset();
}
