/*
 * Films one car through a series of shots with a single camera. Init binds the car and view, Apply
 * starts a shot, and Update places the camera by the shot's motion type and then sets the field of
 * view. InRange tells whether the car is still near enough to the view's current camera. The
 * motion methods work on the member m_shot, so progress lives there and a follow shot can turn
 * into a point-of-view shot midway. Shots also write state outside the class: the car's
 * visibility, the turbo's blur and the city's draw distances.
 */
#include "racing/vlrace/cameras/replay/CameraMan.h"

#include <algorithm>
#include <cmath>

#include "racing/vlcar/Car.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlcar/sim/SSTurbo.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/world/city/CityDetail.h"
#include "racing/vlrace/cameras/replay/CameraSweep.h"
#include "racing/zel/src/camera/ViewCS.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/level/Level.h"

namespace {

constexpr float kFullRange2 = 22500.0f;   // 150 m
constexpr float kShotRange2 = 18225.0f;   // 135 m
constexpr float kFollowHeadingSpeed = 6.7056f;

bool CloseUp(int type) { return type == kPovCamMotionType || type == kFollowTargetMotionType; }

} // namespace

void vlCameraMan::Init(int playerIndex, vlCar* car, camViewCS* view)
{
    m_playerIndex = static_cast<std::uint32_t>(playerIndex);
    m_car = car;
    m_view = view;
    m_camera.view = view;
    if (m_view)
        m_view->SetCamera(&m_camera);
    // This limit holds until the first Apply replaces it with the shot's own.
    m_squaredRange = kFullRange2;
}

// Prefers the simulated body's matrix and falls back to the car's own, so m_car must be set.
// CarPosition reads the car's matrix instead.
const Matrix34& vlCameraMan::CarBody() const
{
    const vlCarSim*    sim = m_car->GetCarSim();
    const phRigidBody* body = sim ? sim->GetBody() : nullptr;
    return body ? body->GetMatrix() : *m_car->GetMatrix();
}

const Vector3& vlCameraMan::CarPosition() const { return m_car->GetMatrix()->d; }

void vlCameraMan::ShowCar(bool shown) const
{
    if (vlCarModel* model = m_car ? m_car->GetCarModel() : nullptr)
        model->visibleToOwnPlayer = shown ? 1 : 0;
}

void vlCameraMan::DriveBlur(bool on) const
{
    // Only a replay's shots decide the blur; a live race's first shot leaves it to the turbo.
    const vlGameState* game = vlGameState::GetInstance();
    if (!game || game->GetState() != kStateReplay)
        return;
    const vlCarSim* sim = m_car ? m_car->GetCarSim() : nullptr;
    if (vlSSTurbo* turbo = sim ? sim->GetTurbo() : nullptr)
        turbo->screenBlur = on ? 1 : 0;
}

void vlCameraMan::MakeCurrent()
{
    // Sets the camera only when another one is on show, so calling this every step does not
    // restart it.
    if (m_view && m_view->current != &m_camera)
        m_view->SetCamera(&m_camera);
}

void vlCameraMan::Apply(const vlCameraShot& shot)
{
    m_shot = shot;
    vlCityDetails().ambientDrawDistance = 200.0f;
    DriveBlur(CloseUp(m_shot.motionType));
    if (m_shot.motionType == kPovCamMotionType)
        StartPov();
    else
        ShowCar(true);
    MakeCurrent();
    // A shot without a finite position starts from where the camera already stands.
    if (m_shot.position.IsFinite())
        m_camera.matrix.d = m_shot.position;
    // A squared distance is never below 0, so InRange is false throughout a close-up.
    m_squaredRange = CloseUp(m_shot.motionType) ? 0.0f : kShotRange2;
}

bool vlCameraMan::InRange() const
{
    if (!m_car || !m_view || !m_view->current)
        return false;
    return CarPosition().Dist2(m_view->current->matrix.d) < m_squaredRange;
}

void vlCameraMan::LookAtSafe(const Vector3& position, const Vector3& target)
{
    // For a camera exactly above the car, the target shifts 1 mm in x and z, so the view direction
    // is not purely vertical.
    Vector3 at = target;
    if (std::fabs(position.x - at.x) < 0.001f)
        at.x += 0.001f;
    if (std::fabs(position.z - at.z) < 0.001f)
        at.z += 0.001f;
    m_camera.matrix.LookAt(position, at);
}

void vlCameraMan::Update(float step)
{
    if (!m_car)
        return;
    const Matrix34 last = m_camera.matrix;
    ShowCar(m_shot.motionType != kPovCamMotionType);
    MakeCurrent();
    m_camera.target = nullptr;
    switch (m_shot.motionType) {
    case kFixedCamMotionType: UpdateFixed(); break;
    case kDollyCamMotionType: UpdateDolly(step); break;
    case kPovCamMotionType: UpdatePov(); break;
    case kFollowTargetMotionType: UpdateFollow(); break;
    case kEllipsoidCamMotionType:
        // Once a sweep has hit something, probed stays set and the camera holds its place for the
        // rest of the shot, only turning after the car.
        if (!m_shot.ellipsoid.probed)
            UpdateEllipsoid();
        LookAtSafe(m_camera.matrix.d, CarPosition());
        break;
    case kRevolveCamMotionType: UpdateRevolve(); break;
    default: LookAtSafe(m_camera.matrix.d, CarPosition()); break;
    }
    // One bad value in any row or the position brings back the whole matrix from before this step.
    if (!m_camera.matrix.a.IsFinite() || !m_camera.matrix.b.IsFinite() || !m_camera.matrix.c.IsFinite() ||
        !m_camera.matrix.d.IsFinite())
        m_camera.matrix = last;
    // Zoom comes last, so its field of view replaces the one a motion method has just set.
    Zoom();
}

void vlCameraMan::UpdateFixed()
{
    // A camera caught in geometry rises out of it: up to 10 m above, then back down to the first
    // surface on the way.
    Vector3       above;
    const Vector3 position = m_camera.matrix.d;
    vlSweep(m_car, above, position, position + Vector3(0.0f, 10.0f, 0.0f), vlCameraQuery::kCameraRadius,
            vlCameraQuery::kProbeFlags);
    vlCameraSweep(m_car, m_camera.matrix.d, above, position);
}

void vlCameraMan::UpdateDolly(float step)
{
    vlCamDolly& dolly = m_shot.dolly;
    dolly.Track(CarPosition(), step);
    // The clamp keeps the camera on the track's span even if tracking runs past either end.
    Vector3       position = dolly.PointAt(std::clamp(dolly.current, 0.0f, 1.0f));
    const Vector3 car = CarPosition();
    const float   e = std::hypot(position.x - car.x, position.z - car.z);
    position.y += dolly.Height(e);
    LookAtSafe(position, car);
}

Vector3 vlCameraMan::CarEye(const Matrix34& body) const
{
    Vector3 eye = body.d;
    // A tilted car gets an eye partly along its own up axis and partly along the world's. Upside
    // down, that is -0.75 + 1, so the eye is still 0.25 above the body's origin.
    if (body.b.y < 0.99f) {
        eye.AddScaled(body.b, 0.75f);
        eye.y += 1.0f;
    } else {
        eye.y += 1.6f;
    }
    return eye;
}

void vlCameraMan::StartPov()
{
    m_shot.motionType = kPovCamMotionType;
    ShowCar(false);
    DriveBlur(true);
    SetFOV(kPovFov);
}

void vlCameraMan::UpdatePov()
{
    const Matrix34& body = CarBody();
    Vector3         eye = CarEye(body);
    phIntersection  hit;
    phLevel*        level = phLevel::GetCurrent();
    if (level && level->TestSphere(eye, vlCameraQuery::kProbeRadius, hit, m_car, vlCameraQuery::kSphereFlags))
        eye.AddScaled(hit.normal, hit.depth);
    Vector3 ahead = body.d;
    // The c row points backwards, so -5 along it is a point 5 m in front of the car.
    ahead.AddScaled(body.c, -5.0f);
    LookAtSafe(eye, ahead);
}

void vlCameraMan::UpdateFollow()
{
    const Matrix34& body = CarBody();
    Matrix34        heading = body;
    const vlCarSim* sim = m_car->GetCarSim();
    // At speed the frame follows the direction of travel, so a sliding car is filmed along its
    // path and not its nose. The second test, on flat speed, also keeps Normalize away from a
    // near-zero vector, as in a steep fall.
    if (sim && sim->GetSpeed() > kFollowHeadingSpeed && sim->GetBody()) {
        Vector3 flat = sim->GetBody()->GetVelocity();
        flat.y = 0.0f;
        if (flat.Mag() > 2.001f) {
            flat.Normalize();
            heading.LookAt(body.d, body.d + flat * 3.0f);
        }
    }
    const auto inFrame = [&](const Vector3& offset) {
        Vector3 point = heading.d;
        point.AddScaled(heading.a, offset.x);
        point.AddScaled(heading.c, offset.z);
        // Height is added along the world's y, so a rolling or pitching car does not swing the
        // camera up or down.
        point.y += offset.y;
        return point;
    };
    const Vector3 eye = CarEye(body);
    Vector3       camera;
    if (vlCameraSweepNarrow(m_car, camera, eye, inFrame(m_shot.followOffset)))
        coreWarningf("The Follow Cam start got probed ");
    const Vector3 look = inFrame(m_shot.lookOffset);
    Vector3       placed;
    // The first sweep ran from the car's eye to the wanted place; this one runs from the look
    // point to that result, so the line of sight is checked too.
    vlCameraSweepNarrow(m_car, placed, look, camera);
    // Too little room behind the car turns the shot into a point-of-view shot. StartPov changes
    // the motion type, so later steps stay there.
    if (placed.Dist2(CarPosition()) <= m_followMinDistance2) {
        StartPov();
        UpdatePov();
        return;
    }
    LookAtSafe(placed, look);
    SetFOV(kPovFov);
}

void vlCameraMan::UpdateEllipsoid()
{
    vlCamEllipsoid& ellipsoid = m_shot.ellipsoid;
    const Vector3   car = CarPosition();
    Vector3         h(car.x - ellipsoid.centre.x, 0.0f, car.z - ellipsoid.centre.z);
    const float     r = ellipsoid.radius;
    const float     flat = h.Mag();
    float           height = 0.0f;
    // Outside the radius the point is pulled to the rim at height 0. Inside, the height follows
    // the dome: with radius 10 and a flat distance of 6 it is 0.8 of verticalAxis.
    if (flat > r) {
        h.Scale(flat > 0.0f ? r / flat : 0.0f);
    } else if (r > 0.0f) {
        height = ellipsoid.verticalAxis * std::sqrt(std::max(r * r - flat * flat, 0.0f) / (r * r));
    }
    const Vector3 point = ellipsoid.centre + Vector3(h.x, height, h.z);
    Vector3       from = car;
    from.AddScaled(CarBody().b, 0.5f);
    from.y += 1.5f;
    if (vlCameraSweep(m_car, m_camera.matrix.d, from, point)) {
        ellipsoid.probed = 1;
        coreWarningf("Ellispsoid Param Got Probed");
    }
    m_shot.ellipsoidOffset = h;
}

void vlCameraMan::UpdateRevolve()
{
    m_shot.revolve.Step();
    LookAtSafe(m_shot.revolve.current, CarPosition());
}

void vlCameraMan::Zoom()
{
    // A zero, negative or non-finite divisor counts as 1.
    const float divisor = m_shot.zoomDivisor > 0.0f && std::isfinite(m_shot.zoomDivisor) ? m_shot.zoomDivisor : 1.0f;
    if (!m_shot.zoomOn) {
        SetFOV(kPovFov / divisor);
        return;
    }
    const float d = (m_camera.matrix.d - CarPosition()).Mag();
    // Nearer cars get a wider view. Before the divisor and the clamp, a distance of 0 gives 90 +
    // 31.5 = 121.5, and 120 gives about 3.7.
    const float fov = (90.0f / (0.2345f * d + 1.0f) + 0.3f * (105.0f - std::min(d, 120.0f)) + 0.05f * d +
                       1.7f * std::sin(d / 12.0f)) /
                      divisor;
    SetFOV(std::clamp(fov, kMinFov, kMaxFov));
}

void vlCameraMan::SetFOV(float fov)
{
    // An unchanged value returns early, leaving the city detail and the perspective untouched.
    if (!std::isfinite(fov) || fov == m_camera.CameraFOV)
        return;
    m_camera.CameraFOV = fov;
    // t grows as the view narrows, which draws detail further out. At half of kMaxFov t is 0.5,
    // giving distances of 275 and 165 and a traffic scale of 2.
    const float   t = (kMaxFov - fov) / kMaxFov;
    vlCityDetail& detail = vlCityDetails();
    detail.ambientDrawDistance = 200.0f + 150.0f * t;
    detail.secondDrawDistance = 90.0f + 150.0f * t;
    detail.zoomed = fov <= 30.0f;
    detail.trafficDistanceScale = 2.5f - t;
    if (m_view && m_view->current == &m_camera)
        m_camera.ApplyPerspective();
}
