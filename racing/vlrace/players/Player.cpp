/*
 * Runs one human driver's car through the race, frame by frame. Update refreshes the HUD and the
 * chat key first. In a network race it then either pulls a remote car toward the last accepted
 * state or sends out the local car's own, and the camera and rain follow, so that they see the
 * corrected car. Received bytes pass from SetNetState through NetState::Decode into m_net, which
 * ApplyNetState reads again each frame until a newer state replaces it. Reset drops that state,
 * and while the simulation is paused PausedUpdate takes Update's place.
 */
#include "racing/vlrace/players/Player.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "racing/vlcar/Car.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vleffects/car/HandOfGod.h"
#include "racing/vleffects/weather/Rain.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlgame/services/NetSmoothing.h"
#include "racing/vlgame/world/physics/LevelSimple.h"
#include "racing/vlgame/world/physics/PhysWorld.h"
#include "racing/vlhud/Hud.h"
#include "racing/vlrace/cameras/PlayerCamera.h"
#include "racing/vlrace/input/Control.h"
#include "racing/vlrace/input/VehInput.h"
#include "racing/vlrace/players/PlayerFactory.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"

namespace {

constexpr float kDegrees = 57.29578f;
// Far above any car's top speed (the bodies cap theirs at 111.75 m/s): a peer's velocity beyond
// it is no car's.
constexpr float kMaxNetSpeed = 200.0f;

// The bits go through memcpy because reading a float through an integer pointer would be undefined
// behaviour.
void StoreF32(std::uint8_t* at, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    coreStoreU32(at, bits);
}

// Without a current level there are no bounds to test, so any position passes. The bounds
// themselves count as inside.
bool OnLevel(const Vector3& p)
{
    const phLevelSimple* level = vlPhysWorld::level;
    if (!level)
        return true;
    const Vector3& lo = level->WorldMin();
    const Vector3& hi = level->WorldMax();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

// The cast is unchecked: it relies on the car's controls being the vehInput that the player
// factory attaches. Null stays null, so callers test the result.
vehInput* InputOf(const vlCar* car) { return car ? static_cast<vehInput*>(car->GetControls()) : nullptr; }

} // namespace

// ---- the network state -------------------------------------------------------------------------

void vlPlayer::NetState::Encode(std::uint8_t (&out)[kNetStateSize]) const
{
    // This order is the wire format and must match the indices in Decode. Value i sits at byte 4 *
    // i: the quaternion at 0, the position at 16, the velocity at 28, then the mask at 40.
    const float values[10] = {pose.q.x, pose.q.y, pose.q.z, pose.q.w, pose.p.x, pose.p.y, pose.p.z, velocity.x, velocity.y, velocity.z};
    for (int i = 0; i < 10; ++i)
        StoreF32(out + 4 * i, values[i]);
    coreStoreU16(out + 40, contactMask);
    // The last two bytes carry nothing and Decode skips them, but SendNetState passes an
    // uninitialised buffer, so they are cleared rather than sent as stack contents.
    out[42] = out[43] = 0;
}

// Members are written after the last check has passed, so a refused state leaves the object as it
// was.
bool vlPlayer::NetState::Decode(const std::uint8_t (&in)[kNetStateSize])
{
    float v[10];
    for (int i = 0; i < 10; ++i) {
        v[i] = coreLoadF32(in + 4 * i);
        // This must come before the range checks: comparisons with NaN are false, so a NaN length
        // or speed would slip through the tests below.
        if (!std::isfinite(v[i]))
            return false;
    }
    const float length2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3];
    const Vector3 position{v[4], v[5], v[6]};
    const Vector3 velocityIn{v[7], v[8], v[9]};
    // The tolerance is on the squared length, so lengths from about 0.995 to 1.005 pass. The
    // quaternion is stored as received, without normalising.
    if (std::fabs(length2 - 1.0f) > 0.01f || !OnLevel(position) || velocityIn.Mag() > kMaxNetSpeed)
        return false;
    pose.q.Set(v[0], v[1], v[2], v[3]);
    pose.p = position;
    velocity = velocityIn;
    contactMask = coreLoadU16(in + 40);
    return true;
}

// ---- the player --------------------------------------------------------------------------------

vlPlayer::vlPlayer(int index, const char* carName, int inputChannel, bool hasView)
    : m_index(index), m_deviceKind(vlControl::SelectedDeviceKind()), m_handOfGod(std::make_unique<vlHandOfGod>())
{
    m_net.pose.Identity();
    vlPlayerFactory factory(carName, 0, index, inputChannel);
    SetCar(factory.Build());
    if (GetCar() && GetCar()->GetCarSim() && !VLCONFIG.mLoadedRaceConfig.mNetworkRace)
        GetCar()->GetCarSim()->UpdateAbilityLocks();
    m_showPosition = argIsSet("noPlayerPos") ? 0 : 1;
    if (hasView && GetCar()) {
        const vlRaceConfig&   race = VLCONFIG.mLoadedRaceConfig;
        const vlPlayerConfig& config = race.mPlayers[index];
        m_camera = std::make_unique<vlPlayerCamera>(*GetCar(), carName, config.mView, config.mSettingsSlot,
                                                    race.mLayout);
        m_rain = std::make_unique<vlRain>(index);
    }
}

// Defined here because the header merely forward-declares the HUD, camera, rain and flash classes,
// and unique_ptr needs their full types to delete them.
vlPlayer::~vlPlayer() = default;

vehInput* vlPlayer::GetInput() const { return InputOf(GetCar()); }

void vlPlayer::CreateHud() { m_hud = std::make_unique<hudHud>(m_index); }

void vlPlayer::SetHudDrawn(bool drawn)
{
    if (m_hud)
        m_hud->SetDrawn(drawn);
}

bool vlPlayer::CanChat() const { return VLCONFIG.mLoadedRaceConfig.mPlayers[m_index].mChat >= 0; }

void vlPlayer::Reset()
{
    vlRacer::Reset();
    if (m_hud) {
        m_hud->Reset();
        m_hud->DeactivateKeyboard();
    }
    // This flag is one for the whole program, so resetting one player clears it for all of them.
    vlChatPausedWhenActivated() = false;
    m_inputLocked = 0;
    m_active = 1;
    m_net = NetState{};
    m_net.pose.Identity();
    // Until a new state is accepted ApplyNetState returns early, so a car put back at its start is
    // not dragged to where its peer was before the reset.
    m_netValid = 0;
    if (m_camera)
        m_camera->Reset();
}

void vlPlayer::SetControl(bool mayDrive, bool connectInput)
{
    m_inputLocked = mayDrive ? 0 : 1;
    // A device kind of -1 disconnects the input. m_deviceKind keeps the kind chosen at
    // construction, so a later call can connect the same device again.
    if (vehInput* input = InputOf(GetCar()))
        input->deviceKind = static_cast<std::int16_t>(connectInput ? m_deviceKind : -1);
}

bool vlPlayer::SetNetState(const std::uint8_t (&bytes)[kNetStateSize])
{
    // On refusal m_net and its valid flag stay, and the car goes on following the last good state.
    NetState received;
    if (!received.Decode(bytes))
        return false;
    m_net = received;
    m_netValid = 1;
    return true;
}

// Position, velocity and orientation are corrected in turn, each against its own thresholds, with
// snapping tested before blending. An error below both thresholds is left alone. The changes
// gather in the copies m and v, which are written back at the end if something changed.
void vlPlayer::ApplyNetState(const vlNetSmoothing& smoothing)
{
    vlCarSim*    sim = GetCar() ? GetCar()->GetCarSim() : nullptr;
    phRigidBody* body = sim ? sim->GetBody() : nullptr;
    if (!m_netValid || !body)
        return;
    Matrix34 m = body->GetMatrix();
    Matrix34 n;
    m_net.pose.ToMatrix34(n);
    Vector3 v = body->GetVelocity();
    bool    moved = false, sped = false;

    // The gain is a quadratic in the error. With c0 = 0.1, c1 = 0.05 and c2 = 0, a gap of 2 gives
    // 0.2, so the car moves 0.4 of the 2 this frame.
    const auto blend = [](const vlNetSmoothingChannel& c, float e) { return (c.c2 * e + c.c1) * e + c.c0; };
    Vector3 e = n.d - m.d;
    float   error = e.Mag();
    if (smoothing.position.snap && error > smoothing.position.snapThreshold) {
        // This takes the received orientation along with the position, so the orientation step
        // below finds practically no angle left.
        m = n;
        moved = true;
    } else if (smoothing.position.blend && error > smoothing.position.blendThreshold) {
        e.Scale(blend(smoothing.position, error));
        m.d.Add(e);
        moved = true;
    }
    Vector3 dv = m_net.velocity - v;
    error = dv.Mag();
    if (smoothing.velocity.snap && error > smoothing.velocity.snapThreshold) {
        v = m_net.velocity;
        sped = true;
    } else if (smoothing.velocity.blend && error > smoothing.velocity.blendThreshold) {
        dv.Scale(blend(smoothing.velocity, error));
        v.Add(dv);
        sped = true;
    }
    Quaternion q, r;
    q.FromMatrix34(m);
    r = m_net.pose.q;
    float dot = q.Dot(r);
    // q and -q are the same rotation, so the sign is flipped to take the shorter way round. A dot
    // of -0.9 becomes 0.9 and the angle about 0.9 radians instead of 5.4.
    if (dot < 0.0f) {
        r.Set(-r.x, -r.y, -r.z, -r.w);
        dot = -dot;
    }
    // Rounding, or a received length slightly over 1, can push the dot past 1, where acos gives
    // NaN; that counts as no error.
    const float angle = dot > -1.0f && dot < 1.0f ? 2.0f * std::acos(dot) : 0.0f;
    const vlNetSmoothingChannel& o = smoothing.orientation;
    if (o.snap && angle > o.snapThreshold) {
        // Assigning n replaces the translation too. Saving it keeps the result of the position
        // step, so a turn alone does not move the car.
        const Vector3 keep = m.d;
        m = n;
        m.d = keep;
        moved = true;
    } else if (o.blend && angle > o.blendThreshold) {
        Quaternion s;
        s.Slerp((o.c2 * angle + o.c1) * angle + o.c0, q, r);
        const Vector3 keep = m.d;
        m.FromQuaternion(s);
        m.d = keep;
        moved = true;
    }
    if (moved) {
        if (m.Determinant3x3() == 0.0f) {
            coreWarningf("Determinant==0 for player");
            m.MakeUpright(0.99f);
        }
        body->GetMatrix() = m;
        sim->SyncInstance();
    }
    if (sped)
        body->SetVelocity(v);
}

void vlPlayer::SendNetState()
{
    vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    const vlCarSim*      sim = GetCar() ? GetCar()->GetCarSim() : nullptr;
    const phRigidBody*   body = sim ? sim->GetBody() : nullptr;
    const vehInput*      input = GetInput();
    if (!net || !body || !input)
        return;
    NetState state;
    state.pose.FromMatrix34(body->GetMatrix());
    state.velocity = body->GetVelocity();
    std::uint8_t stateBytes[kNetStateSize];
    state.Encode(stateBytes);
    std::uint8_t record[vehInput::kNetRecordSize];
    input->EncodeNetRecord(record);
    net->SendPlayerAndInput(stateBytes, record);
}

void vlPlayer::RefreshDebugPosition()
{
    const Matrix34& m = GetMatrix();
    m_debug[0] = m.d.x;
    m_debug[1] = m.d.y;
    m_debug[2] = m.d.z;
    Vector3 forward = -m.c;
    forward.y = 0.0f;
    // A car pointing straight up or down has no heading, and normalising a zero vector would
    // divide by zero.
    if (forward.Mag2() == 0.0f) {
        m_debug[3] = 0.0f;
        return;
    }
    forward.Normalize();
    const float angle = std::acos(std::clamp(forward.z, -1.0f, 1.0f)) * kDegrees;
    // acos covers only 0 to 180 degrees, so the sign of x picks the half. Facing +x gives 90;
    // facing -x also gives 90 from acos and becomes 270.
    m_debug[3] = forward.x < 0.0f ? 360.0f - angle : angle;
}

void vlPlayer::Update()
{
    if (m_hud)
        m_hud->Update(datFrameTimer::Seconds());
    if (CanChat())
        CheckTalkKey();
    if (VLCONFIG.mLoadedRaceConfig.mNetworkRace && m_index != VLCONFIG.mLoadedRaceConfig.mLocalNetworkSlot) {
        const vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
        ApplyNetState(net ? net->GetSmoothing() : vlNetSmoothing{});
    }
    else if (VLCONFIG.mLoadedRaceConfig.mNetworkRace)
        SendNetState();
    RefreshDebugPosition();
    if (m_camera) {
        m_camera->UpdateWipeout();
        m_camera->PlaceListener();
        m_camera->Update();
        m_camera->HandleInput();
    }
    if (m_rain && GetCar()) {
        const vehSim* sim = GetCar()->GetSim();
        m_rain->SetCarSpeed(sim ? sim->GetSpeed() : 0.0f);
        m_rain->Update(*GetCar()->GetMatrix());
    }
}

// Leaves out the network exchange and the rain, but keeps the HUD and the talk key running so that
// the chat keyboard works during a pause.
void vlPlayer::PausedUpdate()
{
    if (m_hud)
        m_hud->Update(datFrameTimer::Seconds());
    if (CanChat())
        CheckTalkKey();
    RefreshDebugPosition();
    if (m_camera)
        m_camera->PausedUpdate();
}
