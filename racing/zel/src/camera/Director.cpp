/*
 * Stands in as the view's current camera while two others are mixed, and hands the view over when
 * the mix is done. Begin installs the director and StartBlend prepares the target. Each Update
 * then steps both ends, advances the time and weight, and builds the mixed matrix from their
 * results. At the end the view gets the target camera, or Advance starts the next blend with the
 * old target as its source.
 */
#include "racing/zel/src/camera/Director.h"

#include <cmath>

#include "racing/zel/src/camera/ViewCS.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/math/Scalar.h"

namespace {

constexpr float kPi = 3.1415927f;

// The point a camera looks at from distance `distance`: straight ahead along -c.
Vector3 LookPoint(const Matrix34& m, float distance)
{
    Vector3 p = m.d;
    p.AddScaled(m.c, -distance);
    return p;
}

} // namespace

float camEase(int kind, float weight)
{
    switch (kind) {
    case camViewCS::kCosEase: return CosEase(weight);
    case camViewCS::kSinEase: return SinEase(weight);
    case camViewCS::kSmoothEase: return SmoothEase(weight);
    default: return weight;
    }
}

// The view is left alone. With both ends cleared, Update only reports an error until Begin
// supplies cameras.
void camDirector::Reset()
{
    matrix.Identity();
    from = to = next = nullptr;
    weight = goalWeight = timeLeft = 0.0f;
}

// Moves both ends along with the director's own matrices, so a shift of the world origin does not
// show in the blend.
void camDirector::Offset(const Vector3& by)
{
    if (from)
        from->Offset(by);
    if (to)
        to->Offset(by);
    camBaseCS::Offset(by);
}

void camDirector::Begin(camBaseCS* source, camBaseCS* destination)
{
    if (source == destination)
        return;
    from = source;
    to = destination;
    next = nullptr;
    if (from)
        from->view = view;
    if (to)
        to->view = view;
    // The director must be installed before StartBlend, which may replace it at once: with the
    // target for an immediate cut, or with the source when there is no target.
    view->SetCamera(this);
    StartBlend();
}

void camDirector::StartBlend()
{
    if (!to) {
        view->SetCamera(from);
        return;
    }
    // The negated comparison sends zero, negative and not-a-number times to the cut, so the blend
    // below always has a positive time to divide up.
    if (view->ease == camViewCS::kImmediate || !(view->transitionTime > 0.0f)) {
        view->SetCamera(to);
        return;
    }
    weight = 0.0f;
    goalWeight = from ? from->BlendGoal : 1.0f;
    timeLeft = view->transitionTime;
    // The target is reset and stepped once so that it has a current matrix before it is mixed. The
    // director starts from the source's matrix, so the picture does not jump before the first
    // Update.
    to->Reset();
    to->Step();
    if (from)
        matrix = from->matrix;
}

void camDirector::Advance()
{
    if (to == next) {
        view->SetCamera(to);
        return;
    }
    from = to;
    to = next;
    next = nullptr;
    StartBlend();
}

void camDirector::Reverse()
{
    goalWeight = from ? from->BlendGoal : 1.0f;
    camBaseCS* const swap = from;
    from = to;
    to = swap;
    // Mirrors the blend in place: stopped at weight 0.25 of a 2 second transition, it leaves 0.5
    // seconds and continues at weight 0.75 toward the old source.
    timeLeft = view->transitionTime * weight;
    weight = 1.0f - weight;
}

void camDirector::Redirect(camBaseCS* camera)
{
    if (next == to)
        return;
    if (next == from) {
        Reverse();
        next = nullptr;
        return;
    }
    next = camera;
}

void camDirector::Update()
{
    if (!from && !to) {
        coreErrorf("OPK - TRANSITION FROM/TO NULL CAMCS's!!!");
        return;
    }
    if (!from) {
        coreWarningf("OPK - TRANSITION FROM NULL CAMCS!!!");
        view->SetCamera(to);
        return;
    }
    if (!to) {
        coreErrorf("OPK - TRANSITION TO NULL CAMCS!!!");
        view->SetCamera(from);
        return;
    }
    // Both ends are stepped before the mix, which reads their matrices and fields of view from
    // this frame.
    from->Step();
    to->Step();

    timeLeft -= datFrameTimer::Seconds();
    // Time ends a blend only when its goal weight is exactly 1. With a smaller goal the director
    // stays the view's camera.
    if (timeLeft <= 0.0f && goalWeight == 1.0f) {
        if (!next) {
            view->SetCamera(to);
        } else {
            view->ease = camViewCS::kSinEase;
            Advance();
        }
        // Called after the view has its new camera, and also when a queued blend has just begun.
        view->callback.Call(nullptr);
        return;
    }
    if (weight < goalWeight) {
        weight = camEase(view->ease, 1.0f - Ratio(timeLeft, 0.0f, view->transitionTime) * goalWeight);
        CameraFOV = from->CameraFOV + (to->CameraFOV - from->CameraFOV) * weight;
        CameraNear = from->CameraNear + (to->CameraNear - from->CameraNear) * weight;
        CameraFar = from->CameraFar + (to->CameraFar - from->CameraFar) * weight;
        // A held view keeps its perspective, while the director's own values go on being mixed.
        if (!view->hold && !view->holdByte)
            view->SetPerspective(CameraFOV, CameraNear, CameraFar);
    }
    BlendMatrices();
}

void camDirector::BlendMatrices()
{
    const Matrix34& a = from->matrix;
    const Matrix34& b = to->matrix;
    // Distances are measured from the targets: a weighted point between two of them, the only one
    // there is, or the world origin when neither camera has one.
    Vector3 pivot{0.0f, 0.0f, 0.0f};
    if (from->target && to->target) {
        pivot = from->target->d;
        pivot.AddScaled(to->target->d - from->target->d, weight);
    } else if (from->target) {
        pivot = from->target->d;
    } else if (to->target) {
        pivot = to->target->d;
    }
    const float distA = (a.d - pivot).Mag();
    const float distB = (b.d - pivot).Mag();
    const Vector3 lookA = LookPoint(a, distA);
    const Vector3 lookB = LookPoint(b, distB);

    Vector3 anglesA, anglesB;
    a.GetEulers(anglesA, "zxy");
    b.GetEulers(anglesB, "zxy");
    // Each of B's angles within pi of A's, so the blend turns the short way.
    const auto unwrap = [](float angleA, float& angleB) {
        // With A at 3.0 and B at -3.0 the difference is 6.0, so B becomes 3.283 and the blend
        // turns by 0.283.
        if (angleA - angleB > kPi)
            angleB += 2.0f * kPi;
        else if (angleA - angleB < -kPi)
            angleB -= 2.0f * kPi;
    };
    unwrap(anglesA.x, anglesB.x);
    unwrap(anglesA.y, anglesB.y);
    unwrap(anglesA.z, anglesB.z);
    Vector3 angles = anglesA;
    angles.AddScaled(anglesB - anglesA, weight);
    const float distance = distA + (distB - distA) * weight;
    Vector3 look = lookA;
    look.AddScaled(lookB - lookA, weight);

    matrix.FromEulersZXY(angles);
    // The camera looks along -c, so stepping back along the new c by the mixed distance puts the
    // look point straight ahead. Distances 4 and 8 at weight 0.25 give 5. Mixing the positions
    // directly would cut the corner between two cameras around one target.
    matrix.d = look;
    matrix.d.AddScaled(matrix.c, distance);
}
