/*
 * Holds the camera in use, steps it and hands its matrix and lens to the renderer. Changes either
 * cut through SetCamera or go through the director, which is itself installed as the current
 * camera while it blends.
 */
#include "racing/zel/src/camera/ViewCS.h"

#include "racing/zel/src/camera/Director.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/parse/Parser.h"

void camViewCS::AddFields(datParser& parser)
{
    parser.AddField(parBool, "UseGlobalClip", &UseGlobalClip);
    parser.AddField(parFloat, "Clip Near", &ClipNear);
    parser.AddField(parFloat, "Clip Far", &ClipFar);
}

void camViewCS::PostLoad()
{
    coreCheckFloat(ClipNear, 0.5f, 0.001f, kCoreValueLimit, "camViewCS", "ClipNear");
    // Checked after ClipNear because its limits come from it: near 0.5 gives a default of 500 and
    // a minimum of 0.5005.
    coreCheckFloat(ClipFar, ClipNear * 1000.0f, ClipNear * 1.001f, kCoreValueLimit, "camViewCS", "ClipFar");
}

void camViewCS::SetDirector(camDirector* newDirector)
{
    director = newDirector;
    if (director)
        director->view = this;
}

camDirector* camViewCS::SetCamera(camBaseCS* camera)
{
    // Compared before current changes. Switching to or from the director keeps the ease kind of
    // the running transition; any other switch is a cut.
    if (camera != director && current != director)
        ease = kImmediate;
    current = camera;
    if (camera)
        camera->view = this;
    pending = nullptr;
    return director;
}

int camViewCS::Transition(camBaseCS* camera, int kind, float time, const datCallback& done)
{
    transitionTime = time;
    callback = done;
    ease = static_cast<std::int16_t>(kind);
    if (camera != current && kind != kImmediate && director) {
        if (current != director)
            director->Begin(current, camera);
        else
            director->Redirect(camera);
        // Set after the director call, because SetCamera clears pending.
        pending = camera;
        return 1;
    }
    SetCamera(camera);
    return 0;
}

void camViewCS::Update()
{
    if (current)
        current->Step();
    // Tested after the step, during which the current camera may have changed.
    if (current != director)
        ease = kLinear;
}

void camViewCS::SetPerspective(float fieldOfView, float nearPlane, float farPlane)
{
    if (!viewport)
        return;
    if (UseGlobalClip)
        viewport->SetPerspective(fieldOfView, 0.0f, ClipNear, ClipFar);
    else
        viewport->SetPerspective(fieldOfView, 0.0f, nearPlane, farPlane);
}

void camViewCS::SetView()
{
    if (!current)
        return;
    gfxSetCameraMatrix(current->matrix);
    SetPerspective(current->CameraFOV, current->CameraNear, current->CameraFar);
}

void camViewCS::Reset()
{
    if (director)
        director->Reset();
    if (current)
        current->Reset();
    pending = nullptr;
    ease = kLinear;
    transitionTime = 0.0f;
}

int camViewCS::IsCurrent(const camBaseCS* camera) const
{
    if (camera == current)
        return 1;
    // -1 marks a camera that is only one end of the running blend. A null camera gives 1 when none
    // is current.
    if (director && current == director && camera && (camera == director->from || camera == director->to))
        return -1;
    return 0;
}
