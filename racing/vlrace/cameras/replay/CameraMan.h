#pragma once
// vlCameraMan: films the movie director's replay shots with a camera of its own (vlShotCS),
// which it makes the player's current view camera. Each step it moves and aims the camera by the
// shot's motion type (fixed, rotation only, dolly, free, point of view, follow the car,
// ellipsoid, revolve), then zooms by the distance to the car and widens the city's detail
// distances to match the zoom (vlCityDetails).
//
// The car and the view are the player's, borrowed: they outlive the camera man. No camera matrix
// or field of view that is not finite is ever kept: such a step leaves the last good one. Main
// thread only; nothing allocates per step.

#include <cstdint>

#include "racing/vlrace/cameras/replay/CameraShot.h"
#include "racing/vlrace/cameras/replay/ShotCS.h"

class camViewCS;
class vlCar;

class vlCameraMan {
public:
    static constexpr float kMaxFov = 75.0f;
    static constexpr float kMinFov = 8.0f;
    static constexpr float kPovFov = 60.0f;

    virtual ~vlCameraMan() = default;

    void Init(int playerIndex, vlCar* car, camViewCS* view);
    void Apply(const vlCameraShot& shot);
    void Update(float step);
    // The car is within the shot's range of the view's current camera (never for range 0).
    bool InRange() const;

    void StartPov();
    // Sets the camera's field of view and, when it changed, the city's detail distances.
    void SetFOV(float fov);
    void Zoom();
    // The camera stands at position and looks at target (never straight down a vertical line).
    void LookAtSafe(const Vector3& position, const Vector3& target);

    vlShotCS&           Camera() { return m_camera; }
    const Vector3&      Position() const { return m_camera.matrix.d; }
    int                 MotionType() const { return m_shot.motionType; }
    const vlCameraShot& Shot() const { return m_shot; }
    float               SquaredRange() const { return m_squaredRange; }

private:
    void UpdateFixed();
    void UpdateDolly(float step);
    void UpdatePov();
    void UpdateFollow();
    void UpdateEllipsoid();
    void UpdateRevolve();
    // The car's point the point-of-view and follow cameras start from.
    Vector3 CarEye(const Matrix34& body) const;
    const Matrix34& CarBody() const;
    const Vector3&  CarPosition() const;
    void ShowCar(bool shown) const;
    void DriveBlur(bool on) const;
    void MakeCurrent();

    std::uint32_t m_playerIndex = 0xFFFF;
    vlCar*        m_car = nullptr;    // borrowed
    camViewCS*    m_view = nullptr;   // borrowed
    vlShotCS      m_camera;
    float         m_squaredRange = 0.0f;
    vlCameraShot  m_shot;
    float         m_followMinDistance2 = 4.0f;
};
