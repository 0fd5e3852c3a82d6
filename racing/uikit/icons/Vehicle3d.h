#pragma once
// vlUiVehicle3d: the icon view whose icons are the game's vehicles, turning slowly and cross-fading
// with the selection of a flow; each selectable item's key is a vehicle index, the slot the
// front end's loader (vlUiAsyncIo) pages. A car the loader has not delivered waits: its fade-in
// starts once IsIconReady finds its models.
//
// Contract: main thread only. At most 2 display types and 40 icons: AddDisplayType and AddIcon
// refuse more (and an icon of a display type not added) with a report. Every live view shares one
// 512 x 512 colour target, its depth texture and a cube map of face size 128: the first view makes
// them, the last one gone releases them, so destroying one of two views leaves the other drawing.
// The loader is reached through vlUiAsyncIo::GetInstance and may be absent (then nothing shows).
// RenderIcon draws the car lit by its display type's three lights, reflecting the reflection map
// "ui_reflectionmap" (and the tinted picture of the smoke element named by smokeName) through the
// cube map, into the shared target, then that target on the screen with the icon's opacity; the
// render states, target, viewport and camera it changes are put back.
// A car that starts to fade in plays its stream "frontend\<car>" from the bank "fesequence",
// which the live views share: the first registers the streams of the loader's cars, the last
// one gone unloads it.

#include "racing/uikit/icons/IconTable.h"
#include "racing/zel/src/math/Matrix44.h"

class gfxCubeMap;
class gfxTexture;
class gfxViewport;
class sndControl;
struct vlUiModelPair;

// A vehicle view's display type: the base's fields, the camera, the lights and the car's spin.
struct vlUiVehicle3dType : vlUiIconBase::DisplayType {
    static constexpr int kLights = 3;

    std::int32_t Width = 640;
    float        FovY = 40.0f;
    float        NearClip = 1.0f;
    float        FarClip = 100.0f;
    float        AngleY = 0.0f;
    float        AmbientLight[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    float        LightDirection[kLights][3] = {{-1, -1, 0}, {-1, -1, 0}, {-1, -1, 0}};
    float        LightColor[kLights][4] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
    float        OffsetX = 0.0f;
    float        OffsetY = 0.0f;
    float        mEnvironmentMapIntensity = 1.0f;
    float        smokeColor[4] = {1, 1, 1, 1};
};
// A vehicle icon: the base's record and where the camera stands.
struct vlUiVehicle3dRecord : vlUiIconBase::IconRecord {
    float ViewerHeight = 2.0f;
    float LookAtHeight = 0.0f;
    float ViewerDistance = 5.0f;
};

class vlUiVehicle3d : public vlUiIconTable<vlUiVehicle3dType, vlUiVehicle3dRecord, 2, 40> {
public:
    static constexpr int kTargetSize = 512;
    static constexpr int kCubeFaceSize = 128;
    static constexpr int kLights = vlUiVehicle3dType::kLights;

    vlUiVehicle3d(const char* name, int priority, uiMaster* parent = nullptr);
    ~vlUiVehicle3d() override;

    const char* GetClassName() const override { return "vlUiVehicle3d"; }
    bool        IsA(const char* name) const override;

    // The new display type's index, or -1 (with a report) past 2.
    int  AddDisplayType(const char* name);
    // The icon count after adding, unchanged (with a report) past 40 or for a display type not added.
    int  AddIcon(int groupId, const char* name, int displayType, int vehicleIndex);
    // Wraps n into the current car's variants (a car not loaded keeps n, or 0 for a negative n).
    void SetVariant(int n);
    // 0 without a current icon or with its car not loaded, else the loader's count.
    int  GetVariantCount() const;
    bool IsCurrentVehicleLoaded() const;
    int  GetVariant() const { return m_currentVariant; }
    float GetAngle() const { return m_currentAngle; }

    void RegisterTuneFields(datParser& parser) override;
    void PrepareForUsage() override;
    void SetCurrentIcon(vlUiFlowControl::SelectionGroup* group, vlUiFlowControl::Item* item, bool startDelay) override;
    bool IsIconReady(int index, bool current) override;
    void RenderIcon(int index, float opacity, bool current) override;
    void OnIconShown() override;
    void BeginExit() override;
    virtual bool  IsShowing() const { return IsEnabled() || m_visible; }
    // The angle before the spin: a view the player turns adds the turn here.
    virtual float StepYaw(float angle) { return angle; }

    float DefaultSpin = -0.01f;
    const char* smokeName = nullptr;   // borrowed: the screen's text

    DisplayType&       GetDisplayType(int index) { return m_types[index]; }
    // The shared colour target (null when none exists).
    static gfxTexture* SharedTarget();
    // The control that plays the cars' front-end sounds.
    sndControl* GetSound() const { return m_sound; }

private:
    // The 3-D pass of RenderIcon (Vehicle3dDraw.cpp): the reflection's cube faces, the car's
    // three passes into the shared target, then the target on the screen.
    void RenderCubeFaces(const DisplayType& type, const Matrix44& camera, gfxTexture* smoke) const;
    static void DrawCar(const vlUiModelPair& car);
    static void RenderCar(const vlUiModelPair& car);
    static void Composite(const DisplayType& type, float opacity);
    static gfxTexture* SharedDepth();
    static gfxCubeMap* SharedCubeMap();

    gfxViewport* m_viewport = nullptr;        // owned: one reference; the 3-D pass's perspective
    gfxTexture*  m_reflectionMap = nullptr;   // owned: one reference; null when missing
    float        m_currentAngle = 0.0f;
    float        m_previousAngle = 0.0f;
    std::int32_t m_currentVariant = 0;
    std::int32_t m_previousVariant = 0;
    sndControl*  m_sound = nullptr;   // owned
    bool         m_usesSoundBank = false;   // holds a reference on the shared sound bank
};
