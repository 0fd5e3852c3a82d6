#pragma once
// vlShadow: the shadow a nearby light casts from a car, a motorbike and its rider, drawn as the
// shadow volume of a shared edge model. A car's volume darkens the picture directly; a bike with
// its rider counts in the stencil buffer and then darkens the counted pixels once, so that the
// two overlapping volumes do not darken twice. Shadows fade from 15 to 30 units from the light
// and out to 75 units from the camera.
//
// The three edge models are module state, loaded by the race layer (LoadModels) and destroyed by
// it (ReleaseModels); a missing one draws no shadow of its kind. The rider skeleton is borrowed
// and must outlive its use here (ClearRider before it goes). Drawing allocates nothing. Main
// thread only.

#include "racing/zel/src/math/Vector.h"

#include <cstdint>

class Matrix34;
class crSkeleton;
class gfxEdgeModel;

class vlShadow {
public:
    enum : std::uint8_t { kCar = 0, kMotorbike = 1 };

    std::uint8_t kind = kCar;
    crSkeleton*  rider = nullptr;   // borrowed
    Vector3      size{0, 0, 0};

    vlShadow() = default;

    static void LoadModels();
    static void ReleaseModels();
    // The module's edge models (car, motorbike, rider), null when not loaded.
    static const gfxEdgeModel* Model(int which);

    void ClearRider() { rider = nullptr; }
    void SetRider(crSkeleton* skeleton) { rider = skeleton; }
    void SetSize(const Vector3& extent) { size = extent; }

    void DrawForLight(int, int, int, const Matrix34& world, int, const Vector3& light, float strength, float length,
                      bool withRider);
    void Draw(const Matrix34& world, const Vector3& light, float strength, float length, bool withRider);

    // The shadow's strength (before the caller's) for a body at `position`: 1 within 15 units
    // of the light, fading to 0 at 30, times the fade to 0 at 75 units from the camera.
    static float Fade(const Vector3& position, const Vector3& light, const Vector3& camera);
};
