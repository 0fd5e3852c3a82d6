/*
 * Switches the movie director between its two jobs by the game state: in a replay Update has it
 * film, in any other state it has it track the finish point. Init builds the point and chase
 * cameras; until then Reset, Update and PausedUpdate do nothing, with m_point as the sign. A reset
 * reaches the director last, after the cameras.
 */
#include "racing/vlrace/cameras/replay/ReplayCam.h"

#include <cstdio>

#include "racing/vlcar/Car.h"
#include "racing/vlgame/game/GameState.h"

namespace {

constexpr std::uint32_t kChaseCollisionFlags = 17;
constexpr float         kPointFov = 60.0f;

bool InReplay()
{
    const vlGameState* state = vlGameState::GetInstance();
    return state && state->GetState() == kStateReplay;
}

} // namespace

vlReplayCam::vlReplayCam() : m_director(std::make_unique<vlMovieDirector>()) { m_pointTarget.Zero(); }

vlReplayCam::~vlReplayCam()
{
    m_chase.reset();
    m_point.reset();
    m_director.reset();
}

void vlReplayCam::Init(int playerIndex, vlCar* car, camViewCS* view, camBaseCS* pov)
{
    m_playerIndex = playerIndex;
    m_car = car;
    m_view = view;
    m_pov = pov;
    m_director->Init(playerIndex, car, view);
    m_point = std::make_unique<vlPointCS>();
    // The camera keeps the address of this object's own matrix, so the controller has to stay
    // where it is.
    m_point->target = &m_pointTarget;
    m_point->view = view;
    m_chase = std::make_unique<vlChaseCS>();
    m_chase->collisionFlags = kChaseCollisionFlags;
    m_chase->TrackTo.Set(0.0f, 1.5f, 0.0f);
    m_chase->Offset.Set(0.0f, 0.2f, 3.5f);
    // Comes after Offset, from which it takes the distance.
    m_chase->SetDistFromOffset();
    m_chase->view = view;
    char name[32];
    std::snprintf(name, sizeof name, "%s_chase1", "replay");
    m_chase->SetTarget(car ? car->GetSim() : nullptr, name);
    m_chase->ReverseOn = 0;
    Reset();
}

void vlReplayCam::Reset()
{
    if (!m_point)
        return;
    m_point->CameraFOV = kPointFov;
    m_point->Reset();
    if (m_pov)
        m_pov->Reset();
    m_chase->Reset();
    m_director->OnRaceReset();
}

void vlReplayCam::Update(float frameTime)
{
    if (!m_point)
        return;
    if (InReplay())
        m_director->Play(frameTime);
    else
        m_director->TrackFinishPoint();
}

void vlReplayCam::PausedUpdate()
{
    if (m_point && InReplay())
        m_director->PausedStep();
}
