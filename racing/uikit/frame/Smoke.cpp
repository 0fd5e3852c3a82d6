// The smoke widget: its resources, tune fields and the per-frame calls into the simulation
// (SmokeSimulation.cpp) and the drawing passes (SmokeDraw.cpp).

#include "racing/uikit/frame/Smoke.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/parse/Parser.h"

namespace {

// A tune value held to lo..hi; NaN becomes `fallback`. True when the value changed.
bool HoldToRange(float& value, float lo, float hi, float fallback)
{
    // NaN is the one value unequal to itself, and std::clamp would pass it through, so it is
    // caught first. An infinity ends at the nearer bound. The caller must pass lo <= hi, which
    // std::clamp requires.
    const float held = value == value ? std::clamp(value, lo, hi) : fallback;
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
    for (gfxTexture*& target : m_targets)
        target = gfxCreateTexture(kPictureWidth, kPictureHeight, 5);
    // An alias of one of the two targets, without a reference of its own; the destructor therefore
    // releases the targets and not this pointer.
    m_picture = m_targets[0];
    // The unit square covers a render texture, offset by half a texel, y = 0 at its top row.
    m_view = gfxCreateViewport();
    // Half a texel is 1/512 across the 256 columns and 1/256 across the 128 rows, so these numbers
    // must change along with kPictureWidth and kPictureHeight.
    if (m_view)
        m_view->SetOrtho(1.0f / 512.0f, 1.0f + 1.0f / 512.0f, 1.0f + 1.0f / 256.0f, 1.0f / 256.0f, -1.0f, 1.0f);
}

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

// The buffers return to their starting roles before InitGrid runs. The pictures are not touched
// here: the flag makes the next visible DoRendering clear them, however long the widget stays
// hidden.
void vlUiSmoke::Restart()
{
    m_current = m_buffers[0];
    m_previous = m_buffers[1];
    InitGrid();
    m_resetPending = true;
}

// A count of zero or less runs no step and leaves the flow standing still.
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
    // Saved because the passes below need alpha blending; the caller's mode is put back after the
    // last one.
    const int blend = gfxState().blendMode;
    gfxSetBlendMode(gfxBlendAlpha, 0);
    // Comes before the parity test, since ResetPictures sets the parity to 1 and so makes this
    // same frame redraw the picture.
    if (m_resetPending) {
        ResetPictures();
        m_resetPending = false;
    }
    // After a reset the parity runs 1, 0, 1, 0 over the drawn frames, so the first, third and
    // fifth redraw the picture and those between show it again. Hidden frames return earlier and
    // do not advance it.
    if (m_parity == 1)
        AdvectPicture();
    // The background goes first because the smoke is blended over it.
    DrawBackground();
    DrawPicture();
    gfxSetBlendMode(blend, 0);
    m_parity ^= 1;
}

void vlUiSmoke::SetBlendColor(const float colour[4]) { std::copy_n(colour, 4, BlendColor); }

// Three components only: DrawBackground supplies an alpha of 1 itself.
void vlUiSmoke::SetBackgroundBlendColor(const float colour[3]) { std::copy_n(colour, 3, BackgroundBlendColor); }

void vlUiSmoke::RegisterTuneFields(datParser& parser)
{
    uiVisual::RegisterTuneFields(parser);
    char name[datParser::kNameSize];
    // The parser is handed the addresses of the members themselves, so what it reads is unchecked
    // until TuneLoaded holds it to range.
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
        // Holds names such as "Source.3.PosX". It is separate from `name` because `field` writes
        // the full name there while still reading this one. The longest,
        // "Source.14.EnableTemperature", has 27 characters.
        char member[48];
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

void vlUiSmoke::TuneLoaded()
{
    // Bounds the cost of an update as well: the default is 7 steps, and a tune value of 100
    // becomes 32. Only the upper end is held.
    if (NumberOfSimulationIterationsPerFrame > kMaxIterationsPerFrame) {
        coreErrorf("vlUiSmoke: %d simulation steps per frame held to %d", NumberOfSimulationIterationsPerFrame,
                   kMaxIterationsPerFrame);
        NumberOfSimulationIterationsPerFrame = kMaxIterationsPerFrame;
    }
    // kCells is 18 * 14 = 252, so 300 sweeps become 252.
    if (NumSamples > kCells) {
        coreErrorf("vlUiSmoke: %d pressure sweeps held to %d", NumSamples, kCells);
        NumSamples = kCells;
    }
    // Each range keeps the explicit step stable at frame steps up to kLongestStep: diffusion
    // below a quarter of h^2 / dt, the pressure sweep damped (an over-relaxed Jacobi sweep
    // grows without bound), nothing faster than a cell per step, temperatures far from overflow.
    const float diffusionLimit = kCellSize * kCellSize / (4.0f * kLongestStep);
    // The members are held by reference, so HoldToRange corrects them in place. The diffusion
    // limit is 0.1875 * 0.1875 / (4 * 0.25), about 0.035, which allows a viscosity up to about
    // 3.5. The fallbacks for NaN equal the defaults in the header; change both together.
    const struct {
        const char* name;
        float&      value;
        float       lo, hi, fallback;
    } fields[] = {
        {"Relaxation", Relaxation, -1.0f, 0.0f, 0.0f},
        {"Viscosity", Viscosity, 0.0f, 100.0f * diffusionLimit, 0.01f},
        {"ThermalDiffusion", ThermalDiffusion, 0.0f, diffusionLimit, 0.001f},
        {"ThermalBuoyancy", ThermalBuoyancy, -kTemperatureLimit, kTemperatureLimit, 0.05f},
        {"MaxVelocity", MaxVelocity, 0.0f, kVelocityLimit, 1.0f},
        {"TemperatureAmbient", TemperatureAmbient, -kTemperatureLimit, kTemperatureLimit, 0.0f},
        {"TemperatureBottom", TemperatureBottom, -kTemperatureLimit, kTemperatureLimit, 0.0f},
        {"TemperatureTop", TemperatureTop, -kTemperatureLimit, kTemperatureLimit, 0.0f},
        {"TemperatureLeft", TemperatureLeft, -kTemperatureLimit, kTemperatureLimit, 0.0f},
        {"TemperatureRight", TemperatureRight, -kTemperatureLimit, kTemperatureLimit, 0.0f},
    };
    for (const auto& field : fields)
        if (HoldToRange(field.value, field.lo, field.hi, field.fallback))
            coreErrorf("vlUiSmoke: %s held to %g..%g", field.name, static_cast<double>(field.lo),
                       static_cast<double>(field.hi));
    // A source blows no faster than the step lets a cell's velocity go.
    const float speedLimit = kCellSize * MaxVelocity;
    // Runs after the table because the speed limit uses the corrected MaxVelocity: a negative one
    // would turn the range upside down. At the default of 1 the limit is 0.1875, at the highest
    // allowed value of 4 it is 0.75.
    for (int n = 0; n < kSources; ++n) {
        Source& source = m_sources[n];
        bool    changed = false;
        // The |= calls HoldToRange for both components; a short-circuiting || would leave the
        // second unchecked once the first had changed.
        for (float& component : source.Velocity)
            changed |= HoldToRange(component, -speedLimit, speedLimit, 0.0f);
        if (changed)
            coreErrorf("vlUiSmoke: source %d's velocity held to +-%g", n, static_cast<double>(speedLimit));
        // Held even when the source has its temperature switched off, so enabling it later brings
        // in no value out of range.
        if (HoldToRange(source.Temperature, -kTemperatureLimit, kTemperatureLimit, 0.0f))
            coreErrorf("vlUiSmoke: source %d's temperature held to +-%g", n, static_cast<double>(kTemperatureLimit));
    }
}
