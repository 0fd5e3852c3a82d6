// The smoke widget: its resources, tune fields and the per-frame calls into the simulation
// (SmokeSimulation.cpp) and the drawing passes (SmokeDraw.cpp).

#include "racing/uikit/Smoke.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/RenderState.h"
#include "racing/zel/src/gfx/Viewport.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/parse/Parser.h"

namespace {

// A velocity component from a tune file: NaN as 0, held to +-limit.
bool HoldVelocity(float& value)
{
    // NaN is the one value unequal to itself. std::clamp would hand it back unchanged, so it is
    // replaced before clamping.
    const float held = value == value ? std::clamp(value, -vlUiSmoke::kVelocityLimit, vlUiSmoke::kVelocityLimit) : 0.0f;
    const bool  changed = held != value || value != value;
    value = held;
    return changed;
}

}  // namespace

vlUiSmoke::vlUiSmoke(const char* name, int priority) : uiVisual(name, 0, 0)
{
    EnableTune(true);
    SetTuneInMaster(true);
    AttachToParent(priority);
    m_background = gfxGetTexture("ui_bkg_smoke", true, false);
    // The loop variable is a reference to the pointer, so the new textures land in m_targets
    // itself.
    for (gfxTexture*& target : m_targets)
        target = gfxCreateTexture(kPictureWidth, kPictureHeight, 5);
    m_picture = m_targets[0];
    // The unit square covers a render texture, offset by half a texel, y = 0 at its top row.
    m_view = gfxCreateViewport();
    // 1/512 is half a texel at a width of 256, and 1/256 half a texel at a height of 128. The
    // numbers are not derived from kPictureWidth and kPictureHeight, so they have to change
    // together with them.
    if (m_view)
        m_view->SetOrtho(1.0f / 512.0f, 1.0f + 1.0f / 512.0f, 1.0f + 1.0f / 256.0f, 1.0f / 256.0f, -1.0f, 1.0f);
}

// m_picture is not released here, since the constructor points it at one of the targets.
vlUiSmoke::~vlUiSmoke()
{
    for (gfxTexture* target : m_targets)
        gfxReleaseTexture(target);
    gfxReleaseTexture(m_background);
    if (m_view)
        m_view->Release();
}

bool vlUiSmoke::IsA(const char* name) const { return std::strcmp(name, "vlUiSmoke") == 0 || uiVisual::IsA(name); }

void vlUiSmoke::Build() { InitGrid(); }

// Puts the two buffers back in their starting roles before the grid is initialised. The pictures
// are not touched here: m_resetPending leaves them to the next DoRendering that finds the smoke
// visible.
void vlUiSmoke::Restart()
{
    m_current = m_buffers[0];
    m_previous = m_buffers[1];
    InitGrid();
    m_resetPending = true;
}

// Runs the configured number of simulation steps, none if it is zero or negative. TuneLoaded
// bounds the number from above, which limits the time spent here.
void vlUiSmoke::Update()
{
    uiVisual::Update();
    // The flow runs whether or not the smoke is shown: a hidden picture jumps by the flow of
    // the hidden time at its next redraw.
    for (int i = 0; i < NumberOfSimulationIterationsPerFrame; ++i)
        SimulationStep();
}

void vlUiSmoke::DoRendering()
{
    if (!IsVisible())
        return;
    // The blend mode is shared graphics state, so it is saved here and restored after the last
    // pass.
    const int blend = gfxState().blendMode;
    gfxSetBlendMode(gfxBlendAlpha, 0);
    // Has to come before the advection, which would otherwise carry the old picture on after a
    // restart.
    if (m_resetPending) {
        ResetPictures();
        m_resetPending = false;
    }
    // The picture advances on every second drawn frame only: with parity 1 it is advected and then
    // drawn, with parity 0 it is drawn as it stands. A hidden frame returns earlier and leaves the
    // parity alone.
    if (m_parity == 1)
        AdvectPicture();
    DrawBackground();
    DrawPicture();
    gfxSetBlendMode(blend, 0);
    m_parity ^= 1;
}

// Copies four floats, so the caller's array must hold that many and need not outlive the call.
void vlUiSmoke::SetBlendColor(const float colour[4]) { std::copy_n(colour, 4, BlendColor); }

void vlUiSmoke::SetBackgroundBlendColor(const float colour[3]) { std::copy_n(colour, 3, BackgroundBlendColor); }

// Ties each key to the address of its member, so that loading writes straight into this object.
// The type given must match the member, since the address is passed as a bare void pointer.
void vlUiSmoke::RegisterTuneFields(datParser& parser)
{
    uiVisual::RegisterTuneFields(parser);
    char name[datParser::kNameSize];
    // Each name is put together in a stack buffer that the next field reuses, so the parser must
    // not hold on to the pointer.
    auto field = [&](int type, const char* member, void* address) {
        parser.AddField(type, FieldName(name, sizeof name, member), address);
    };
    field(parInt, "DisplayWidth", &DisplayWidth);
    field(parInt, "DisplayHeight", &DisplayHeight);
    field(parVector4, "BlendColor", BlendColor);
    field(parVector3, "BackgroundBlendColor", BackgroundBlendColor);
    field(parInt, "SourceZoneX", &SourceZoneX);
    field(parInt, "SourceZoneY", &SourceZoneY);
    field(parInt, "NumSamples", &NumSamples);
    field(parFloat, "Relaxation", &Relaxation);
    field(parFloat, "Viscosity", &Viscosity);
    field(parFloat, "ThermalDiffusion", &ThermalDiffusion);
    field(parFloat, "ThermalBuoyancy", &ThermalBuoyancy);
    field(parInt, "NumberOfSimulationIterationsPerFrame", &NumberOfSimulationIterationsPerFrame);
    field(parFloat, "MaxVelocity", &MaxVelocity);
    field(parFloat, "TemperatureAmbient", &TemperatureAmbient);
    field(parFloat, "TemperatureBottom", &TemperatureBottom);
    field(parFloat, "TemperatureTop", &TemperatureTop);
    field(parFloat, "TemperatureLeft", &TemperatureLeft);
    field(parFloat, "TemperatureRight", &TemperatureRight);
    field(parFloat, "mColorMultiplier", &mColorMultiplier);
    field(parInt, "PSXColorOffset1", &PSXColorOffset1);
    field(parInt, "PSXColorOffset2", &PSXColorOffset2);
    field(parFloat, "PSXColorOffsetDisableTime", &PSXColorOffsetDisableTime);
    field(parFloat, "PSXColorOffsetPauseTime", &PSXColorOffsetPauseTime);
    field(parFloat, "PSXColorOffsetTime", &PSXColorOffsetTime);
    field(parFloat, "NonPSXColorOffset1", &NonPSXColorOffset1);
    field(parFloat, "NonPSXColorOffset2", &NonPSXColorOffset2);
    for (int n = 0; n < kSources; ++n) {
        Source& s = m_sources[n];
        char member[48];
        // Builds the key for one source and passes it on to `field`: n = 0 with "PosX" becomes
        // "Source.0.PosX".
        auto sourceField = [&](int type, const char* which, void* address) {
            std::snprintf(member, sizeof member, "Source.%d.%s", n, which);
            field(type, member, address);
        };
        sourceField(parFloat, "PosX", &s.PosX);
        sourceField(parFloat, "PosY", &s.PosY);
        sourceField(parFloat, "Widht", &s.Widht);
        sourceField(parFloat, "Height", &s.Height);
        sourceField(parBool, "EnableTemperature", &s.EnableTemperature);
        sourceField(parFloat, "Temperature", &s.Temperature);
        sourceField(parBool, "EnableVelocityX", &s.EnableVelocityX);
        sourceField(parBool, "EnableVelocityY", &s.EnableVelocityY);
        sourceField(parVector2, "Velocity", s.Velocity);
        sourceField(parBool, "EnableColor", &s.EnableColor);
        sourceField(parVector3, "Color", s.Color);
    }
}

// Brings loaded values into the range the simulation is run with and reports each correction. The
// step and sweep counts are held from above only.
void vlUiSmoke::TuneLoaded()
{
    if (NumberOfSimulationIterationsPerFrame > kMaxIterationsPerFrame) {
        coreErrorf("vlUiSmoke: %d simulation steps per frame held to %d", NumberOfSimulationIterationsPerFrame,
                   kMaxIterationsPerFrame);
        NumberOfSimulationIterationsPerFrame = kMaxIterationsPerFrame;
    }
    if (NumSamples > kCells) {
        coreErrorf("vlUiSmoke: %d pressure sweeps held to %d", NumSamples, kCells);
        NumSamples = kCells;
    }
    // The range test is negated so that NaN, which fails every comparison, is caught as well.
    if (!(MaxVelocity >= 0.0f && MaxVelocity <= kVelocityLimit)) {
        coreErrorf("vlUiSmoke: MaxVelocity %g held to 0..%g", static_cast<double>(MaxVelocity),
                   static_cast<double>(kVelocityLimit));
        // NaN becomes 1, other values go to the nearer end: -2 becomes 0.
        MaxVelocity = MaxVelocity == MaxVelocity ? std::clamp(MaxVelocity, 0.0f, kVelocityLimit) : 1.0f;
    }
    for (int n = 0; n < kSources; ++n) {
        bool changed = false;
        // The |= evaluates HoldVelocity for both components even after the first has changed, so
        // each is held while the source is reported just once.
        for (float& component : m_sources[n].Velocity)
            changed |= HoldVelocity(component);
        if (changed)
            coreErrorf("vlUiSmoke: source %d's velocity held to +-%g", n, static_cast<double>(kVelocityLimit));
    }
}
