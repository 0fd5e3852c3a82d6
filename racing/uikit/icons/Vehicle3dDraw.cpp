// The vehicle view's 3-D pass: the car of an icon, lit by its display type's three lights and
// reflecting the reflection map (and the menus' smoke) through the shared cube map, rendered
// into the shared target and then drawn on the screen at the display type's place with the
// icon's opacity. Every state the pass changes is put back as it was found.

#include "racing/uikit/icons/Vehicle3d.h"

#include "racing/uikit/TargetScope.h"
#include "racing/uikit/frame/Smoke.h"
#include "racing/uikit/loader/AsyncIo.h"
#include "racing/vleffects/PackColor.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/zel/src/gfx/draw2d/Rect2D.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/pipeline/Clear.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/CubeMap.h"
#include "racing/zel/src/gfx/view/CubeMapReflection.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/ui/Base.h"

namespace {

// The camera of an icon: at (0, ViewerHeight, ViewerDistance) looking at (0, LookAtHeight, 0),
// moved within its own plane by the display type's offsets.
Matrix44 IconCamera(const vlUiVehicle3dRecord& icon, const vlUiVehicle3dType& type)
{
    Vector3 back(0.0f, icon.ViewerHeight - icon.LookAtHeight, icon.ViewerDistance);
    back.Normalize();
    Vector3 side(back.z, 0.0f, -back.x);
    side.Normalize();
    const Vector3 up = Cross(back, side);
    Vector3 eye(0.0f, icon.ViewerHeight, icon.ViewerDistance);
    eye.AddScaled(side, type.OffsetX);
    eye.AddScaled(up, type.OffsetY);
    Matrix44 camera;
    camera.SetRow(0, {side.x, side.y, side.z, 0.0f});
    camera.SetRow(1, {up.x, up.y, up.z, 0.0f});
    camera.SetRow(2, {back.x, back.y, back.z, 0.0f});
    camera.SetRow(3, {eye.x, eye.y, eye.z, 1.0f});
    return camera;
}

// The display type's three directional lights and its ambient colour.
void SetLights(const vlUiVehicle3dType& type)
{
    for (int l = 0; l < vlUiVehicle3dType::kLights; ++l) {
        gfxLight light;
        const float* c = type.LightColor[l];
        light.diffuse = {c[0], c[1], c[2], c[3]};
        light.specular = {0, 0, 0, 0};
        light.ambient = {0, 0, 0, 0};
        Vector3 direction(type.LightDirection[l][0], type.LightDirection[l][1], type.LightDirection[l][2]);
        direction.Normalize();
        light.direction = {direction.x, direction.y, direction.z};
        light.range = 0.0f;
        light.attenuation0 = 1.0f;
        gfxSetLight(l, light);
        gfxEnableLight(l, true);
    }
    gfxSetAmbient(PackColorARGB(type.AmbientLight));
}

// A grey of the given strength (0..1), opaque.
std::uint32_t Grey(float strength)
{
    const float colour[4] = {strength, strength, strength, 1.0f};
    return PackColorARGB(colour);
}

} // namespace

void vlUiVehicle3d::RenderIcon(int index, float opacity, bool current)
{
    const DisplayType* type = TypeOf(index);
    if (!type)
        return;
    const IconRecord& icon = m_icons[index];
    const gfxRenderStateRecord saved = gfxState();
    const Matrix44             savedCamera = gfxTransforms().camera;

    const Matrix44 camera = IconCamera(icon, *type);
    float&         angle = current ? m_currentAngle : m_previousAngle;
    angle = StepYaw(angle) + datClock::GetFrameTime() * DefaultSpin;
    SetLights(*type);

    vlUiAsyncIo*         loader = vlUiAsyncIo::GetInstance();
    const vlUiModelPair* car = loader ? loader->GetVehicle(icon.key, current ? m_currentVariant : m_previousVariant) : nullptr;
    if (SharedTarget() && car && m_viewport) {
        // The smoke element is held until the pass ends.
        uiRef<uiWidget> smokeElement;
        gfxTexture*     smoke = nullptr;
        if (const uiBase* root = uiBase::GetCurrent(); root && smokeName &&
                                                       root->FindChildAs(smokeName, smokeElement, "vlUiSmoke"))
            smoke = static_cast<vlUiSmoke*>(smokeElement.Get())->GetTintedPicture(type->smokeColor);
        {
            vlUiTargetScope scope(m_viewport, SharedTarget(), SharedDepth());
            gfxSetColorWrite(true, true);
            gfxSetZWrite(true);
            gfxSetZFunc(D3DCMP_LESSEQUAL);
            gfxClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0x00000000u, 1.0f, 0);
            // A square target: the field of view as given, the viewport's own aspect.
            m_viewport->SetPerspective(type->FovY, 0.0f, type->NearClip, type->FarClip);
            m_viewport->Apply();
            gfxSetAlphaBlend(true);
            gfxSetLighting(true);
            gfxSetBlendMode(gfxBlendAlpha, 0);
            gfxSetCameraMatrix44(camera);
            Matrix44 world;
            world.MakeRotateY(angle);
            gfxSetWorldMatrix44(world);
            gfxSetBlendMode(gfxBlendAdditive, 0);
            RenderCubeFaces(*type, camera, smoke);
            RenderCar(*car);
            gfxSetCullMode(saved.cullMode);
        }
        Composite(*type, opacity);
    }

    gfxSetBlendMode(saved.blendMode, saved.blendValue);
    gfxSetZWrite(saved.zWrite);
    gfxSetZFunc(saved.zFunc == D3DCMP_ALWAYS ? D3DCMP_ALWAYS : D3DCMP_LESSEQUAL);
    gfxSetLighting(saved.lighting);
    gfxEnableLight(1, (saved.lights & 2u) != 0);
    gfxSetCameraMatrix44(savedCamera);
    gfxSetTintColor(0);
    gfxSetAlphaRef(0);
    gfxSetAlphaFunc(D3DCMP_NOTEQUAL);
}

void vlUiVehicle3d::RenderCubeFaces(const DisplayType& type, const Matrix44& camera, gfxTexture* smoke) const
{
    gfxCubeMap* cube = SharedCubeMap();
    cube->Begin();
    const float face = static_cast<float>(kCubeFaceSize);
    const float w = m_reflectionMap ? m_reflectionMap->width : 0.0f, h = m_reflectionMap ? m_reflectionMap->height : 0.0f;
    const std::uint32_t grey = Grey(type.mEnvironmentMapIntensity);
    for (int f = 0; f < gfxCubeMap::kFaces; ++f) {
        cube->SetFace(camera, f);
        gfxClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000u, 1.0f, 0);
        gfxSetTexture(m_reflectionMap);
        gfxSetStageOp(1, D3DTOP_DISABLE);
        // Mirrored, then upright, added together.
        gfxDrawRect2D(0.0f, 0.0f, face, face, 0.0f, h, w, 0.0f, grey, 0.0f);
        gfxDrawRect2D(0.0f, 0.0f, face, face, 0.0f, 0.0f, w, h, grey, 0.0f);
        if (smoke) {
            gfxSetTexture(smoke);
            gfxDrawRect2D(0.0f, 0.0f, face, face, 0.0f, smoke->height, smoke->width, 0.0f,
                          PackColorARGB(type.smokeColor), 0.0f);
        }
    }
    cube->End();
}

void vlUiVehicle3d::DrawCar(const vlUiModelPair& car)
{
    for (gfxModel* model : {car.body, car.wheels})
        if (model)
            model->Draw(model->shaders);
}

void vlUiVehicle3d::RenderCar(const vlUiModelPair& car)
{
    gfxSetBlendMode(gfxBlendAlpha, 0);
    const bool wasOn = gfxBeginCubeMapReflection(true);
    SharedCubeMap()->Bind(1);
    gfxSetBlendMode(gfxBlendAlpha, 0);
    // The opaque parts first, then the translucent ones over them.
    gfxSetAlphaRef(255);
    gfxSetAlphaFunc(D3DCMP_GREATEREQUAL);
    DrawCar(car);
    gfxSetAlphaFunc(D3DCMP_LESS);
    DrawCar(car);
    if (!wasOn)
        gfxEndCubeMapReflection();
    // Every pixel of an opaque part ends with full alpha, even behind glass.
    gfxClear(D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    gfxSetColorWrite(false, true);
    gfxSetAlphaFunc(D3DCMP_GREATEREQUAL);
    DrawCar(car);
    gfxSetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
}

void vlUiVehicle3d::Composite(const DisplayType& type, float opacity)
{
    gfxTexture* target = SharedTarget();
    gfxSetTextureCoordGen(0, D3DTTFF_DISABLE, false, 0, D3DTSS_TCI_PASSTHRU);
    gfxSetBlendMode(gfxBlendAlpha, 0);
    gfxSetZWrite(false);
    gfxSetZFunc(D3DCMP_ALWAYS);
    gfxSetLighting(false);
    gfxSetAlphaRef(0);
    gfxSetAlphaFunc(D3DCMP_ALWAYS);
    gfxSetColorWrite(true, true);
    gfxSetTexture(target);
    // The target's picture keeps its proportions at the display type's width, centred.
    const float width = static_cast<float>(type.Width);
    const float h = width * (static_cast<float>(target->height) / static_cast<float>(target->width));
    const float x = static_cast<float>(type.PosX);
    const float y = static_cast<float>(type.PosY) + static_cast<float>(static_cast<int>((width - h) / 2.0f));
    const float colour[4] = {1.0f, 1.0f, 1.0f, opacity};
    gfxDrawRect2D(x, y, x + width, y + h, 0.0f, 0.0f, target->width, target->height, PackColorARGB(colour), 0.0f);
}
