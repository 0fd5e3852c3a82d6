/*
 * Owns one player's set of cameras and decides which of them the view shows. HandleInput reads the
 * camera buttons and starts or ends cinematic situations, UpdateWipeout takes over when the car
 * crashes or finishes, and Update steps the view together with the hidden cameras that may be
 * needed next. Select, SetCinematic and LookBack change the picture through m_view, by a cut or a
 * blend, and m_chosen remembers the camera to come back to. The first-person camera needs the car
 * model hidden from its own player, so changes to and from it also go through ShowCar.
 */
#include "racing/vlrace/cameras/PlayerCamera.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "racing/vlcar/Car.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlrace/input/Control.h"
#include "racing/vlrace/input/VehInput.h"
#include "racing/zel/src/camera/Facing.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/screenshot/ScreenShot.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/level/Level.h"
#include "racing/zel/src/snd_control/controls/Control3D.h"
#include "racing/zel/src/vehicle/driver/Driver.h"
#include "racing/zel/src/vehicle/drivetrain/Transmission.h"
#include "racing/zel/src/vehicle/sim/Gyro.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

namespace {

constexpr std::uint32_t kCameraFlags = 0x1000f;
constexpr int           kKeyLeftControl = 29, kKeyF12 = 88;   // the screenshot's debug binding
constexpr int           kRaceStateRacing = 2;                 // camera buttons act above this state

// The cast is unchecked: the car's controls must be a vehInput or null, and callers test for null.
vehInput* InputOf(vlCar& car) { return static_cast<vehInput*>(car.GetControls()); }

} // namespace

vlPlayerCamera::vlPlayerCamera(vlCar& car, const char* carName, int viewportIndex, int settingsSlot, int splitMode)
    : m_car(car), m_settingsSlot(settingsSlot)
{
    vehSim* sim = car.GetSim();
    char    name[96];
    // Names are built in one shared buffer, so a result holds until the next call. A suffix of
    // "POV" gives the car's name followed by _POV.
    const auto  named = [&](const char* suffix) {
        std::snprintf(name, sizeof name, "%s_%s", carName, suffix);
        return name;
    };

    m_pov.collisionFlags = kCameraFlags;
    m_pov.vehicle = &car;
    m_pov.SetTarget(sim, named("POV"));
    // The first row's zero distances are not used: that camera takes its limits from its offset,
    // 4.2 giving 3.78 and 5.25.
    static const struct {
        Vector3 trackTo, offset;
        float   distScale, distMin, distMax;
    } kChase[4] = {{{0.0f, 1.63f, 0.0f}, {0.0f, 0.3f, 4.2f}, 0.8f, 0.0f, 0.0f},
                   {{0.0f, 1.44f, 0.0f}, {0.0f, 0.8f, 4.2f}, 0.9f, 3.4f, 6.5f},
                   {{0.0f, 1.63f, 0.0f}, {0.0f, 1.5f, 5.0f}, 1.1f, 4.0f, 8.0f},
                   {{0.0f, 1.9f, 0.0f}, {0.0f, 1.8f, 5.6f}, 1.0f, 5.2f, 10.5f}};
    for (int i = 0; i < 4; ++i) {
        vlChaseCS& chase = m_chase[i];
        chase.collisionFlags = kCameraFlags;
        chase.TrackTo = kChase[i].trackTo;
        chase.Offset = kChase[i].offset;
        chase.SSDistScale = kChase[i].distScale;
        if (i == 0) {
            chase.SetDistFromOffset();
        } else {
            chase.SSDistMin = kChase[i].distMin;
            chase.SSDistMax = kChase[i].distMax;
        }
        if (i == 3) {
            chase.MinAppXZPos = 4.0f;
            chase.MaxAppXZPos = 7.0f;
            chase.AppYPos = 15.0f;
            chase.MinSpeed = 2.0f;
            chase.MaxSpeed = 12.0f;
        }
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "chase%d", i + 1);
        chase.SetTarget(sim, named(suffix));
        // The set turns round through its reverse camera, never by a chase camera's own rule.
        chase.ReverseOn = 0;
    }
    m_reverse.collisionFlags = kCameraFlags;
    m_reverse.TrackTo.Set(0.0f, 1.75f, 0.0f);
    m_reverse.Offset.Set(0.0f, 0.7f, -7.5f);
    m_reverse.AppAppOn = 0;
    m_reverse.MinAppXZPos = 0.0f;
    m_reverse.MaxAppXZPos = 20.0f;
    m_reverse.AppYPos = 15.0f;
    m_reverse.AppRot = 30.0f;
    m_reverse.MinDist = 7.0f;
    m_reverse.MaxDist = 8.0f;
    m_reverse.CameraFOV = 50.0f;
    m_reverse.SetTarget(sim, named("reverse"));
    m_wipeout.collisionFlags = kCameraFlags;
    m_wipeout.SetTarget(sim, named("wipeout"));
    m_cinematic.collisionFlags = kCameraFlags;
    m_cinematic.SetTarget(sim, named("cinematic"));

    m_cameras[kPov] = &m_pov;
    // Relies on the four chase constants being consecutive from kChase1.
    for (int i = 0; i < 4; ++i)
        m_cameras[kChase1 + i] = &m_chase[i];
    m_cameras[kReverse] = &m_reverse;
    m_cameras[kWipeout] = &m_wipeout;

    if (m_settingsSlot >= 0) {
        const vlGameSettings& settings = VLCONFIG.mPlayerSettings;
        // The stored choice later serves as a camera index, so a value outside the list is brought
        // to its nearest end.
        m_chosen = std::clamp(static_cast<int>(settings.GetDefaultCamera(m_settingsSlot)), 0, kChosenCount - 1);
        m_cinematicOn = settings.GetCinematicCamera(m_settingsSlot) != 0 ? 1 : 0;
    }
    m_view.SetDirector(&m_director);
    for (camBaseCS* camera : m_cameras)
        camera->view = &m_view;
    // The cinematic camera is not in m_cameras, so the loop above does not reach it.
    m_cinematic.view = &m_view;
    // The replay controller's first shot takes the view; the chosen camera takes it back.
    m_replay.Init(car.playerIndex, &car, &m_view, &m_pov);
    m_view.SetCamera(ChosenCamera());
    // A negative index builds the set without a viewport; Update then leaves collision off for the
    // hidden track cameras.
    if (viewportIndex >= 0)
        SetupViewport(splitMode, viewportIndex);
}

vlPlayerCamera::~vlPlayerCamera()
{
    if (m_viewport)
        m_viewport->Release();
}

// Can be called again to change the split, since the viewport is created once and then reused.
// Mode 1 halves the width, mode 2 the height and mode 3 both; other modes take the full display.
// The far plane comes nearer as the screen is divided, from 2000 to 800 and then 500.
void vlPlayerCamera::SetupViewport(int splitMode, int viewportIndex)
{
    if (!m_viewport)
        m_viewport = gfxCreateViewport();
    gfxViewport& viewport = *m_viewport;
    const int    w = gfxGetDisplayOptions().width, h = gfxGetDisplayOptions().height;
    const int    index = std::max(viewportIndex, 0);
    float        far = 2000.0f;
    int          x = 0, y = 0, width = w, height = h;
    switch (splitMode) {
    case 1:
        far = 800.0f;
        width = w / 2;
        x = (index & 1) * (w / 2);
        break;
    case 2:
        far = 800.0f;
        height = h / 2;
        y = (index & 1) * (h / 2);
        break;
    case 3:
        far = 500.0f;
        width = w / 2;
        height = h / 2;
        // Bit 0 of the index picks the column and bit 1 the row: on a 1280 by 720 display, index 3
        // starts at 640, 360.
        x = (index & 1) * (w / 2);
        y = ((index >> 1) & 1) * (h / 2);
        break;
    default: break;
    }
    viewport.SetPerspective(viewport.fieldOfView, viewport.requestedAspect, 0.25f, far);
    viewport.SetWindow(x, y, width, height, 0.0f, 1.0f);
    m_view.SetViewport(&viewport);
    // The view takes its clip distances from the viewport, so the split mode's far plane applies
    // to whichever camera is shown.
    m_view.UseGlobalClip = true;
    m_view.ClipNear = viewport.nearZ;
    m_view.ClipFar = viewport.farZ;
    // The camera already showing gets its perspective set again, as the window's shape may have
    // changed.
    if (m_view.current)
        m_view.SetPerspective(m_view.current->CameraFOV, m_view.current->CameraNear, m_view.current->CameraFar);
}

bool vlPlayerCamera::InReplay() const
{
    const vlGameState* state = vlGameState::GetInstance();
    return state && state->GetState() == kStateReplay;
}

void vlPlayerCamera::ShowCar(bool shown)
{
    if (vlCarModel* model = m_car.GetCarModel())
        model->visibleToOwnPlayer = shown ? 1 : 0;
}

// Brings the chosen camera to the view. First person is always a cut with the car hidden; the
// chase cameras show the car and may blend. A time of zero or less, such as -1, stands for the
// camera's own BlendTime when blending.
void vlPlayerCamera::Select(int kind, float time)
{
    if (m_view.current)
        m_view.current->target = m_car.GetMatrix();
    camBaseCS* chosen = ChosenCamera();
    chosen->Reset();
    if (m_chosen == kPov) {
        ShowCar(false);
        m_view.Transition(chosen, camViewCS::kImmediate, time, datCallback());
        return;
    }
    ShowCar(true);
    if (kind == camViewCS::kImmediate)
        m_view.Transition(chosen, kind, time, datCallback());
    else
        m_view.Transition(chosen, kind, time > 0.0f ? time : chosen->BlendTime, datCallback());
}

void vlPlayerCamera::SetExternal(camBaseCS* camera)
{
    m_external = camera;
    // The car is hidden in first person and has to reappear once it is seen from outside.
    if (m_chosen == kPov)
        ShowCar(true);
    m_view.SetCamera(camera);
}

// Situation and look-back state are cleared before Select, so the chosen camera starts facing
// forward; the view itself is reset last, with that camera already in place.
void vlPlayerCamera::Reset()
{
    coreDisplayf("setting cam in reset");
    m_cinematic.SetSituation(vlSituationChaseCS::kNone, 1.0f);
    m_replay.Reset();
    m_lookingBack = false;
    m_pov.ReverseOn = 0;
    Select(camViewCS::kImmediate, -1.0f);
    m_view.Reset();
}

void vlPlayerCamera::PlaceListener() const
{
    if (!m_view.current)
        return;
    // The camera looks along -c.
    const Matrix34& camera = m_view.current->matrix;
    Vector3 rows[4] = {camera.a, camera.b, camera.c, camera.d};
    // The listener's frame sits 2 units behind the camera, while the hearing point lies 1 unit in
    // front of it.
    rows[3].AddScaled(camera.c, 2.0f);
    Vector3 hearing = camera.d;
    hearing.Subtract(camera.c);
    sndSetListener(rows, &hearing, false);
}

void vlPlayerCamera::UpdateWipeout()
{
    const vlCarSim* sim = m_car.GetCarSim();
    // A missing simulation counts as driving, which is why sim is used without a test once the car
    // is known to have wiped out.
    const int       state = sim ? sim->GetState() : vlCarSim::kDriving;
    const bool      wiped = state == vlCarSim::kCrashed || state == vlCarSim::kFinished || state == vlCarSim::kWipedOut;
    if (!wiped) {
        // Once the car drives again the view cuts back to the chosen camera, and the car is hidden
        // again if that is first person. If the view has already moved elsewhere, it is left
        // alone.
        if (m_view.current == &m_wipeout) {
            ChosenCamera()->Reset();
            m_view.SetCamera(ChosenCamera());
            ShowCar(m_chosen != kPov);
        }
        return;
    }
    // Starting once per wipeout matters because Start takes the current camera position; repeating
    // it would keep restarting the shot.
    if (Busy(m_wipeout) || InReplay() || !m_view.current)
        return;
    m_wipeout.Start(m_view.current->matrix.d);
    const phRigidBody* body = sim->GetBody();
    m_wipeout.SetVelocity(body ? body->GetVelocity() : Vector3{0.0f, 0.0f, 0.0f});
    m_wipeout.CameraFOV = 35.0f;
    const vehDriver* driver = m_car.GetDriver();
    // On a two-wheeler the rider can part from the vehicle, so the camera follows the rider's
    // matrix when there is one and the vehicle otherwise.
    const Matrix34*  rider = sim->GetNumWheels() == 2 && driver ? driver->GetRiderMatrix() : nullptr;
    m_wipeout.target = rider ? rider : m_car.GetMatrix();
    m_wipeout.Reset();
    // From first person the change is a cut, made together with showing the car; from outside it
    // is a half-second blend.
    if (m_chosen == kPov) {
        m_view.SetCamera(&m_wipeout);
        ShowCar(true);
    } else {
        m_view.Transition(&m_wipeout, camViewCS::kSmoothEase, 0.5f, datCallback());
    }
}

void vlPlayerCamera::Update()
{
    camBaseCS* chosen = ChosenCamera();
    const bool viewport = m_viewport != nullptr;
    // Steps a hidden camera so that it has a current position when the view turns to it. The one
    // on display is skipped because the view updates it, and a second step would advance it twice
    // in a frame.
    const auto keepReady = [&](camBaseCS* camera) {
        if (m_view.IsCurrent(camera) != 0)
            return;
        auto* track = dynamic_cast<camTrackCS*>(camera);
        if (!track) {
            camera->Step();
            return;
        }
        // Kept ready without its collision queries; it collides again once shown.
        track->CollideType = 0;
        track->Step();
        track->CollideType = viewport ? 1 : 0;
    };
    keepReady(chosen);
    keepReady(&m_reverse);
    m_view.Update();
    // Uses the race state's frame time, which is zero while the simulation is paused.
    m_replay.Update(vlRaceStateNow().frameTime);
}

void vlPlayerCamera::SetView()
{
    if (m_viewport)
        gfxSetViewport(m_viewport);
    m_view.SetView();
    fxBillboardBasis();
}

// Expects an index from 0 to kChosenCount - 1, which HandleInput ensures by wrapping. With a
// settings slot the choice is also stored, for the next camera set to start with.
void vlPlayerCamera::Choose(int index)
{
    m_chosen = index;
    if (m_settingsSlot >= 0)
        VLCONFIG.mPlayerSettings.SetDefaultCamera(m_settingsSlot, m_chosen);
    Select(camViewCS::kSmoothEase, -1.0f);
}

void vlPlayerCamera::HandleInput()
{
    // Acts on the frame F12 goes down, so holding the keys takes one picture.
    if (ioKeyDown(kKeyLeftControl) && ioKeyDown(kKeyF12) && !ioKeyWasDown(kKeyF12))
        RequestScreenShot("C:\\vl2.bmp");

    vehInput*          input = InputOf(m_car);
    const vlGameState* game = vlGameState::GetInstance();
    const bool paused = game && (game->IsSimPaused() || game->IsLocallyPaused());
    if (!InReplay() && !paused && input && input->deviceKind != -1 && vlRaceStateNow().state > kRaceStateRacing) {
        vlControl& control = input->Control();
        // Changing cameras waits until no wipeout, cinematic shot or blend is under way, so that
        // one transition does not start inside another.
        const bool free = !Busy(m_wipeout) && !Busy(m_cinematic) && !Blending();
        if (free && control.IsNewlyPressed(vlControl::CAM_UP))
            Choose(m_chosen == kChosenCount - 1 ? 0 : m_chosen + 1);
        else if (free && control.IsNewlyPressed(vlControl::CAM_DOWN))
            Choose(m_chosen == 0 ? kChosenCount - 1 : m_chosen - 1);
        // Passed on each frame while input is accepted; LookBack ignores a value that has not
        // changed.
        LookBack(control.GetValue(vlControl::LOOKBACK) != 0.0f);
    }
    if (InReplay())
        return;
    // A finished situation is ended before a new one is sought, even if cinematic shots have since
    // been turned off.
    const int situation = m_cinematic.GetSituation();
    if (situation != vlSituationChaseCS::kNone && SituationEnded(situation))
        SetCinematic(false);
    if (Busy(m_wipeout) || Busy(m_reverse) || m_chosen == kPov || Busy(m_cinematic) || !m_cinematicOn || Blending())
        return;
    const int found = DetectSituation();
    if (found != vlSituationChaseCS::kNone)
        SetSituation(found);
}

// The order of the tests is the priority: a wheelie or nose wheelie wins over a burnout, that over
// leaning or sliding, and flight comes last because it costs two collision queries.
int vlPlayerCamera::DetectSituation()
{
    vlCarSim* sim = m_car.GetCarSim();
    if (!sim)
        return vlSituationChaseCS::kNone;
    const vehGyro*  gyro = m_car.GetGyro();
    const int       wheelie = gyro ? gyro->WheelieCount() : 0;
    const int       sideways = gyro ? gyro->SidewaysCount() : 0;
    const vehInput* input = InputOf(m_car);
    const int       wheels = sim->GetNumWheels();
    // The gyro's count alone is not enough; wheel 0 must be off the ground, and wheel 1 for the
    // negative count below.
    if (wheelie > 0 && wheels > 0 && !sim->GetWheel(0).HasContact())
        return vlSituationChaseCS::kWheelie;
    if (wheelie < 0 && wheels > 1 && !sim->GetWheel(1).HasContact())
        return vlSituationChaseCS::kNosie;
    if (input && input->handbrake > 0.0f && sim->GetBurnoutLevel() > 0.5f)
        return vlSituationChaseCS::kBurnout;
    // Leaning past 0.75 counts as a turn on two wheels; sliding sideways is considered for other
    // vehicles.
    if (wheels == 2) {
        if (input && std::fabs(input->leanRoll) > 0.75f)
            return vlSituationChaseCS::kTurn;
    } else if (sideways != 0) {
        return vlSituationChaseCS::kSide;
    }
    phLevel*           level = phLevel::GetCurrent();
    const phRigidBody* body = sim->GetBody();
    // The negated comparison also rejects a NaN airborne time. Hops of up to 0.1 seconds are
    // ignored.
    if (!level || !body || !(sim->GetAirborneTime() > 0.1f))
        return vlSituationChaseCS::kNone;
    const Matrix34& m = *m_car.GetMatrix();
    phIntersection  hit;
    // Something within 2 units of the car means it is too near a surface for the air shot.
    if (level->TestSphere(m.d, 2.0f, hit, &m_car, kCameraFlags))
        return vlSituationChaseCS::kNone;
    // The path of the next two seconds, falling.
    phProbe probe;
    probe.start = m.d;
    probe.start.AddScaled(m.b, 0.5f);
    // At 20 units a second forward the probe ends 40 units ahead and 2.5 lower; a hit on the way
    // means a landing is near, so no shot starts.
    Vector3 path = body->GetVelocity() * 2.0f;
    path.y -= 2.5f;
    probe.end = probe.start + path;
    return level->TestProbe(probe, hit, &m_car, 0x11) ? vlSituationChaseCS::kNone : vlSituationChaseCS::kAir;
}

// The ending tests are looser than the starting ones, which keeps a shot from flickering at its
// threshold: a turn begins above a lean of 0.75 but lasts until the lean is back at 0.
bool vlPlayerCamera::SituationEnded(int situation)
{
    vlCarSim* sim = m_car.GetCarSim();
    if (!sim)
        return true;
    const vehGyro*  gyro = m_car.GetGyro();
    const int       wheelie = gyro ? gyro->WheelieCount() : 0;
    const vehInput* input = InputOf(m_car);
    switch (situation) {
    case vlSituationChaseCS::kWheelie: return wheelie < 1;
    // Both signs are needed: the count is no longer negative and wheel 1 touches the ground.
    case vlSituationChaseCS::kNosie: return wheelie >= 0 && sim->GetNumWheels() > 1 && sim->GetWheel(1).HasContact();
    case vlSituationChaseCS::kSide: return !gyro || gyro->SidewaysCount() == 0;
    case vlSituationChaseCS::kBurnout:
        return !input || input->handbrake == 0.0f || sim->GetBurnoutLevel() <= 0.5f;
    case vlSituationChaseCS::kAir: {
        phLevel*           level = phLevel::GetCurrent();
        const phRigidBody* body = sim->GetBody();
        if (!level || !body)
            return true;
        phProbe probe;
        probe.start = m_car.GetMatrix()->d;
        // Looks one second ahead with a drop of 1, half as far as the test that started the shot,
        // so the shot lasts until the landing is close.
        Vector3 path = body->GetVelocity();
        path.y -= 1.0f;
        probe.end = probe.start + path;
        phIntersection hit;
        const float    air = sim->GetAirborneTime();
        // A predicted landing does not end the shot during the first half second of flight: at 0.3
        // seconds it stays, at 0.6 it ends. An airborne time of 0 gives no such grace.
        return level->TestProbe(probe, hit, &m_car, 0x11) && !(air > 0.0f && air <= 0.5f);
    }
    case vlSituationChaseCS::kTurn: return !input || input->leanRoll == 0.0f;
    case vlSituationChaseCS::kReverse: {
        const vehTransmission* gearbox = sim->GetTransmission();
        return !gearbox || gearbox->GetGear() != 0;
    }
    default: return true;
    }
}

void vlPlayerCamera::SetSituation(int situation)
{
    const auto* approach = dynamic_cast<const camApproachBaseCS*>(m_view.current);
    // The current camera's far limit scales the Wheelie and Turn blocks, so the shot keeps about
    // the distance the player had. Other kinds of camera give a scale of 1. The block is loaded
    // before the blend so that the blend heads for the new framing.
    m_cinematic.SetSituation(situation, approach ? approach->MaxDist : 1.0f);
    SetCinematic(true);
}

void vlPlayerCamera::SetCinematic(bool on)
{
    if (on) {
        // Going in takes three quarters of the camera's BlendTime and coming back the whole: with
        // the default 0.8 that is 0.6 and 0.8 seconds.
        if (m_view.current != &m_cinematic && !Blending())
            m_view.Transition(&m_cinematic, camViewCS::kSmoothEase, m_cinematic.BlendTime * 0.75f, datCallback());
        return;
    }
    if (m_view.current == &m_cinematic) {
        m_view.Transition(ChosenCamera(), camViewCS::kSmoothEase, m_cinematic.BlendTime, datCallback());
        // Clearing the situation lets the same one be set again later, as SetSituation ignores an
        // index that is already current.
        m_cinematic.SetSituation(vlSituationChaseCS::kNone, 1.0f);
    }
}

void vlPlayerCamera::LookBack(bool on)
{
    // A change made during a wipeout is not recorded, so a button still held afterwards takes
    // effect then.
    if (Busy(m_wipeout) || on == m_lookingBack)
        return;
    m_lookingBack = on;
    if (m_chosen == kPov) {
        // First person has no separate rear camera: it turns itself round, and the snap makes the
        // turn immediate.
        m_pov.ReverseOn = on ? -1 : 0;
        m_pov.snap = 1;
        return;
    }
    if (on) {
        m_reverse.Reset();
        m_view.SetCamera(&m_reverse);
    } else if (m_view.current == &m_reverse) {
        m_view.SetCamera(ChosenCamera());
    }
}
