/*
 * Turns one frame of a Granny animation sequence into a 2D picture with the Pixomatic renderer.
 * RenderGrannyFrame poses the slot models, sets the view for the facing, then transforms and draws
 * them into a shared scratch frame, repeating when the frame or the depth range had to grow.
 * ShrinkGrannyFrame reads that scratch frame and its dirty rectangle, so it must follow a
 * successful render before another one overwrites both. The state behind this is static and
 * outlasts the calls, so room gained for one frame serves later ones. Bone positions, model scale
 * and movement offsets are worked out here too.
 */
#include "rpg/models/granny/render/GrannyRenderPath.h"

#include "platform/pixomatic/Pixomatic.h"
#include "rpg/core/arrays/NamedValueArray.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/loading/FrameFilter.h"
#include "rpg/models/granny/GrannyModelFile.h"
#include "rpg/models/granny/plugins/GrannyPluginForCEntityBase.h"
#include "rpg/models/granny/plugins/GrannyPluginForCModel.h"
#include "rpg/models/granny/render/RotationSequenceGranny.h"
#include "rpg/models/pixo/PixoRenderer.h"
#include "rpg/world/entities/EntityBase.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

constexpr const char* kErrorTitle = "Granny Wrapper (RotationSequenceGranny) Error";
// The error texts end where ReportGrannySequenceError appends the animation's name, so a new text
// needs the same kind of ending.
constexpr const char* kPluginText =
    "\nUnable to render a granny model because the GrannyPluginForCModel could not be found.  This is NOT a fatal "
    "error but it doesn that the granny model is not visible, attempting to draw the !None model in its place.\n"
    "Because the plugin wasn't there the entity in error cannot be determined, only the granny animation.\n"
    "Granny animation in error:\n\n    ";
constexpr const char* kPoseText =
    "\nUnable to render a granny model because the matrix buffer could not be built, this is NOT a fatal error, but "
    "it does mean that the granny model is not visible, attempting to draw !None model in its place.\n"
    "Granny animation in error:\n\n    ";
constexpr const char* kVertexText =
    "\nUnable to render a granny model because its models need more than the renderer's 3000 screen vertices, this "
    "is NOT a fatal error, but the granny model is not visible.\nGranny animation in error:\n\n    ";
constexpr const char* kScaleText =
    "\nNo model slot is specified for animation to extract scaling data from.\nGranny animation file in error:\n\n    ";

// Owns the scratch and empty frames; the getters hand out plain pointers that callers must not
// delete. A pointer to the scratch frame dies with ResetGrannyRenderState.
struct SRenderState {
    std::unique_ptr<CFrame> scratch;
    std::unique_ptr<CFrame> empty;
    // The depth limits start reversed, near above far, so the first comparison in FitGrannyRender
    // finds the range too narrow and replaces both with real values.
    float                   allowedNear = 9999999.0f;
    float                   allowedFar = -9999999.0f;
    float                   renderScale = 1.0f;
    std::uint32_t           hue = 0;
    SGrannyRenderStats      stats;
};

SRenderState& State()
{
    static SRenderState state;
    return state;
}

// The camera's tilt in degrees, computed once from the height ratio; RenderGrannyFrame converts it
// back to radians for the renderer's SetView.
float Elevation()
{
    static const float degrees = TableAtan2(kGrannyHeightRatio, 1.0f) * 57.295776f;
    return degrees;
}

}  // namespace

// Does nothing without a game. If the animation is missing or has no name in the list, the text is
// still reported, just without a name.
void ReportGrannySequenceError(const CRotationSequenceGranny& sequence, const char* text)
{
    CGameBase* game = GetGame();
    if (game == nullptr) return;
    CStr message(kErrorTitle);
    message.Append(text);
    CStr name;
    if (CGrannyAnimationFile* animation = sequence.GetGrannyAnimation())
        if (GetGrannyAnimationList().GetEntryName(animation, name)) message.Append(name);
    game->ReportDebugText(message.GetCString());
}

namespace {

// The model drawn in the slot; null for an index outside the model list.
CGrannyModelFile* SlotModel(std::uint32_t slot, const CGrannyPluginForCModel* model,
                            const CGrannyPluginForCEntityBase* entity)
{
    CGrannyModelList& models = GetGrannyModelList();
    const std::uint32_t index = GetSlotModelIndex(slot, model, entity);
    return index < models.GetCount() ? models.GetAt(index) : nullptr;
}

// Poses every slot's model at the frame; false when none could be posed.
bool PoseSlots(CRotationSequenceGranny& sequence, std::uint32_t frame, const CGrannyPluginForCModel& model,
               const CGrannyPluginForCEntityBase* entity)
{
    bool posed = false;
    for (std::uint32_t slot = 0; slot < model.GetSlotCount(); ++slot)
        if (CGrannyModelFile* file = SlotModel(slot, &model, entity))
            posed = file->UpdatePose(*sequence.GetGrannyAnimation(), frame) || posed;
    return posed;
}

// Takes the index over the whole sequence, not the one within a rotation. With 8 rotations of 10
// frames, index 25 lies in rotation 2 and gives 2 * 45 = 90 degrees plus the animation's own
// offset. Both counts are raised to at least 1 to avoid dividing by zero.
float FacingDegrees(const CRotationSequenceGranny& sequence, std::uint32_t frameIndex)
{
    const std::uint32_t perRotation = std::max(1u, sequence.GetFramesPerRotation());
    const std::uint32_t rotations = std::max(1u, sequence.GetRotationCount());
    return 360.0f / static_cast<float>(rotations) * static_cast<float>(frameIndex / perRotation) +
           sequence.GetGrannyAnimation()->m_fRotateOffset;
}

// Multiplies onto the current matrix, so callers push the matrix first and pop it afterwards. The
// rotations do not commute, and the inversion applies to their whole product, so the order of the
// calls is part of the result.
void SetFacingView(const CRotationSequenceGranny& sequence, std::uint32_t frameIndex)
{
    CPixoRenderer& renderer = *GetPixoRenderer();
    const float theta = FacingDegrees(sequence, frameIndex);
    renderer.Rotate(-90.0f, 1.0f, 0.0f, 0.0f);
    renderer.Rotate(-(theta - 90.0f), 0.0f, 1.0f, 0.0f);
    renderer.Rotate(Elevation(), 1.0f, 0.0f, 0.0f);
    renderer.InvertMatrix();
}

// Same turn as SetFacingView, but with a shear before the tilt and a flattening to 0.6 after it,
// both ahead of the inversion. A change to the facing must be made in both functions to keep a
// shadow aligned with its character.
void SetShadowFacingView(const CRotationSequenceGranny& sequence, std::uint32_t frameIndex)
{
    CPixoRenderer& renderer = *GetPixoRenderer();
    const float theta = FacingDegrees(sequence, frameIndex);
    renderer.Rotate(-90.0f, 1.0f, 0.0f, 0.0f);
    renderer.Rotate(-(theta - 90.0f), 0.0f, 1.0f, 0.0f);
    renderer.Shear(-0.6f, 0.0f);
    renderer.Rotate(Elevation(), 1.0f, 0.0f, 0.0f);
    renderer.Scale(1.0f, 0.6f, 1.0f);
    renderer.InvertMatrix();
}

void SetView(const CRotationSequenceGranny& sequence, std::uint32_t frameIndex)
{
    if (sequence.HasFlag(SequenceIsShadow))
        SetShadowFacingView(sequence, frameIndex);
    else
        SetFacingView(sequence, frameIndex);
}

// The source must hold as many floats as PixoMatrix does, since the whole matrix is copied without
// a check.
PixoMatrix AsMatrix(const float* m)
{
    PixoMatrix matrix;
    std::memcpy(matrix.m, m, sizeof(matrix.m));
    return matrix;
}

// Expects PoseSlots to have run for all slots, because an attached model reads its parent's bone
// matrix and the parent may sit in a later slot.
void TransformSlot(std::uint32_t slot, std::uint32_t pass, const CGrannyPluginForCModel& model,
                   const CGrannyPluginForCEntityBase* entity)
{
    CGrannyModelFile* file = SlotModel(slot, &model, entity);
    if (file == nullptr || !file->IsRenderable()) return;
    CPixoRenderer& renderer = *GetPixoRenderer();
    renderer.SetMatrixMode(0);
    // The supersampling factor enlarges the drawing; ShrinkGrannyFrame later brings it down by
    // averaging blocks of 2 by 2 pixels.
    const float scale = State().renderScale * kGrannySupersampling;
    // Attachment slots and bones come from data: a parent outside the slots or a bone outside the
    // bone list leaves the model unattached.
    const std::int32_t parentSlot = model.GetAttachmentParentSlot(slot);
    const std::int32_t bone = model.GetAttachmentBone(slot);
    const CNamedValueArray& bones = GetGrannyBoneNameList();
    // Both tests use > 0, so a parent slot of 0 or a bone of 0 counts as no attachment, as do
    // negative values.
    CGrannyModelFile* parent = parentSlot > 0 && static_cast<std::uint32_t>(parentSlot) < model.GetSlotCount()
                                   ? SlotModel(static_cast<std::uint32_t>(parentSlot), &model, entity)
                                   : nullptr;
    const float* boneMatrix = parent != nullptr && bone > 0 && static_cast<std::uint32_t>(bone) < bones.GetCount()
                                  ? parent->GetBoneWorldMatrix(bones.GetItemName(static_cast<std::uint32_t>(bone)))
                                  : nullptr;
    renderer.PushMatrix();
    if (boneMatrix != nullptr) {
        // The render scale enters once, through the parent; the model's own scaling follows after
        // the bone matrix. A parent scaling of 2 and an own scaling of 0.5 multiply to 1 times the
        // render scale, leaving aside any scale in the bone matrix.
        const float k = parent->GetRenderScaling() * scale;
        renderer.Scale(k, k, k);
        renderer.MultMatrix(AsMatrix(boneMatrix));
        const float c = file->GetRenderScaling();
        renderer.Scale(c, c, c);
    } else {
        const float k = file->GetRenderScaling() * scale;
        renderer.Scale(k, k, k);
    }
    file->DeformAndTransform(pass);
    renderer.SetMatrixMode(0);
    renderer.PopMatrix();
}

// Skips slots by the same test as TransformSlot, so the two loops in RenderGrannyFrame go over the
// same models in the same order.
void DrawSlot(std::uint32_t slot, std::uint32_t pass, const CGrannyPluginForCModel& model,
              const CGrannyPluginForCEntityBase* entity)
{
    CGrannyModelFile* file = SlotModel(slot, &model, entity);
    if (file == nullptr || !file->IsRenderable()) return;
    // Set anew for each slot, so a model without hue remapping does not inherit the hue of the
    // slot before it.
    GetPixoRenderer()->m_nHueRemapIndex = file->m_bHueRemapTextures == 1 ? State().hue : 0;
    file->DrawMeshes(pass);
}

// Clears colour, depth and stencil, limited to the dirty rectangle when possible, since that is
// the area the last accepted render recorded. A forced full clear, or a rectangle starting at a
// negative coordinate, clears the whole viewport instead and resets the flag.
void ClearGrannyRender()
{
    SRenderState& state = State();
    CPixoRenderer& renderer = *GetPixoRenderer();
    renderer.SetupZBuffer();
    const float* dirty = state.stats.dirty;
    if (!state.stats.forceFullClear) {
        const auto x = static_cast<std::int32_t>(std::lround(dirty[0]));
        const auto y = static_cast<std::int32_t>(std::lround(dirty[1]));
        if (x >= 0 && y >= 0) {
            PixoClearRect(kPixoClearColour | kPixoClearDepth | kPixoClearStencil, x, y,
                          static_cast<std::int32_t>(std::lround(dirty[2] - dirty[0])),
                          static_cast<std::int32_t>(std::lround(dirty[3] - dirty[1])), 0, 0.0f, 0);
            return;
        }
        state.stats.forceFullClear = true;
        renderer.SetupZBuffer();
    }
    PixoClearViewport(kPixoClearColour | kPixoClearDepth | kPixoClearStencil, 0, 0.0f, 0);
    state.stats.forceFullClear = false;
}

// Rounds towards minus infinity, where plain integer division would round towards zero: -5 with
// step 4 gives -8, not -4. The step must be positive.
std::int32_t FloorToMultiple(std::int32_t value, std::int32_t step)
{
    const std::int32_t q = value >= 0 ? value / step : -((-value + step - 1) / step);
    return q * step;
}

// The padded rectangle of step 1: top-left down to multiples of 4 after a 4-pixel margin, the
// sizes rounded to even after a 3-pixel margin.
void Pad(const std::int32_t in[4], std::int32_t out[4])
{
    out[0] = FloorToMultiple(in[0] - 4, 4);
    out[1] = FloorToMultiple(in[1] - 4, 4);
    out[2] = out[0] + FloorToMultiple(in[2] - out[0] + 3, 2);
    out[3] = out[1] + FloorToMultiple(in[3] - out[1] + 3, 2);
}

// The scratch frame grows no larger: a drawing past it (a model scaled up by its data) fails.
constexpr std::int32_t kMaxScratchSide = 4096;

enum class EFit { kFits, kAgain, kTooLarge };

// After a render: whether the frame must be rendered again (the scratch frame grew or the depth
// range widened), or cannot be held at all.
EFit FitGrannyRender()
{
    SRenderState& state = State();
    CPixoRenderer& renderer = *GetPixoRenderer();
    CFrame& scratch = *state.scratch;
    bool again = false;
    const float* drawn = renderer.m_drawnBounds;
    std::int32_t bounds[4];
    for (int i = 0; i < 4; ++i)
        bounds[i] = static_cast<std::int32_t>(std::clamp(std::nearbyint(drawn[i]), -4.0e6f, 4.0e6f));
    std::int32_t padded[4];
    Pad(bounds, padded);
    const auto width = static_cast<std::int32_t>(scratch.GetWidth());
    const auto height = static_cast<std::int32_t>(scratch.GetHeight());
    // RenderGrannyFrame starts the bounds with left above right, and they stay that way if nothing
    // is drawn. That counts as fitting, and the dirty rectangle keeps its earlier value.
    const bool nothingDrawn = drawn[0] > drawn[2];
    if (nothingDrawn || (padded[0] >= 0 && padded[1] >= 0 && padded[2] <= width && padded[3] <= height)) {
        if (!nothingDrawn)
            for (int i = 0; i < 4; ++i) state.stats.dirty[i] = static_cast<float>(padded[i]);
    } else {
        // Grow around the hot spot: the union of the drawing and the frame, taken relative to
        // the model origin, enlarged by a quarter.
        const std::int32_t originX = -scratch.GetXOffset(), originY = -scratch.GetYOffset();
        // With a 400 by 700 frame at offset -200, -350 and a padded drawing of -20, 100, 300, 400,
        // the union relative to the origin is -220, -350, 200, 350. Enlarged and padded it becomes
        // -280, -444, 252, 440, a frame of 532 by 884 at offset -280, -444.
        const std::int32_t joined[4] = {std::min(padded[0], 0) - originX, std::min(padded[1], 0) - originY,
                                        std::max(padded[2], width) - originX, std::max(padded[3], height) - originY};
        std::int32_t grown[4];
        for (int i = 0; i < 4; ++i) grown[i] = static_cast<std::int32_t>(std::lround(joined[i] * 1.25));
        std::int32_t edges[4];
        Pad(grown, edges);
        // Leaves before the scratch frame is recreated, so its size and offset stay as they were.
        if (edges[2] - edges[0] > kMaxScratchSide || edges[3] - edges[1] > kMaxScratchSide) return EFit::kTooLarge;
        scratch.Create(static_cast<std::uint32_t>(edges[2] - edges[0]), static_cast<std::uint32_t>(edges[3] - edges[1]),
                       32);
        scratch.SetOffset(static_cast<std::int16_t>(edges[0]), static_cast<std::int16_t>(edges[1]));
        // The recreated frame shares no area with the old dirty rectangle, so the next pass clears
        // all of it.
        state.stats.forceFullClear = true;
        state.stats.dirty[0] = state.stats.dirty[1] = 0.0f;
        state.stats.dirty[2] = static_cast<float>(scratch.GetWidth());
        state.stats.dirty[3] = static_cast<float>(scratch.GetHeight());
        again = true;
    }
    // The limits widen by a quarter beyond what the render reached, so slightly deeper models
    // later on need no extra pass. From a near depth of -400 and a far depth of 800 they become
    // -500 and 1000. The renderer gets the same values, so the next comparison is true only if the
    // drawing goes beyond them.
    if (renderer.m_fNearDepth < state.allowedNear || renderer.m_fFarDepth > state.allowedFar) {
        state.allowedNear = renderer.m_fNearDepth * 1.25f;
        state.allowedFar = renderer.m_fFarDepth * 1.25f;
        renderer.m_fNearDepth = state.allowedNear;
        renderer.m_fFarDepth = state.allowedFar;
        state.stats.forceFullClear = true;
        again = true;
    }
    return again ? EFit::kAgain : EFit::kFits;
}

}  // namespace

float GetGrannyRenderScale() { return State().renderScale; }
// Takes effect at the next render. Frames already cached belong to the scale in their key.
void  SetGrannyRenderScale(float scale) { State().renderScale = scale; }
// Must be set before RenderGrannyFrame, which has no hue parameter; DrawSlot reads it for models
// that remap hues.
void  SetGrannyCurrentHue(std::uint32_t hue) { State().hue = hue; }
const SGrannyRenderStats& GetGrannyRenderStats() { return State().stats; }

// Frees the scratch frame and puts the depth range back to its starting values, so the next render
// builds both up again. The empty frame, render scale and hue are kept. The renderer must exist.
void ResetGrannyRenderState()
{
    SRenderState& state = State();
    state.scratch.reset();
    state.allowedNear = 9999999.0f;
    state.allowedFar = -9999999.0f;
    state.stats = SGrannyRenderStats{};
    CPixoRenderer& renderer = *GetPixoRenderer();
    renderer.m_fNearDepth = -400.0f;
    renderer.m_fFarDepth = 800.0f;
}

// Creates the frame on first use with the model origin in its centre: the offset -200, -350 is
// half of 400 by 700. FitGrannyRender may enlarge it later in place, so the pointer stays valid
// but the size must be read again.
CFrame* GetGrannyScratchFrame()
{
    SRenderState& state = State();
    if (!state.scratch) {
        state.scratch = std::make_unique<CFrame>();
        state.scratch->Create(400, 700, 32);
        state.scratch->SetOffset(-200, -350);
        state.stats.forceFullClear = true;
    }
    return state.scratch.get();
}

CFrame* GetEmptyGrannyFrame()
{
    SRenderState& state = State();
    if (!state.empty) {
        state.empty = std::make_unique<CFrame>();
        state.empty->Create(8, 8, 32);
        // The pitch counts pixels, not bytes, hence the factor of 4 for 32-bit pixels. Clearing
        // has to precede the filters, which work on the finished pixels.
        std::memset(state.empty->GetPixels(), 0, static_cast<std::size_t>(state.empty->GetPitch()) * 8 * 4);
        CFrameFilter chain;
        chain.AddStep(FrameFilterConvertDepth);
        chain.AddStep(FrameFilterRunLength);
        chain.Run(state.empty.get());
    }
    return state.empty.get();
}

// Leaves the picture in the scratch frame and its area in the dirty rectangle; on false neither
// should be used. A missing plug-in, a failed pose and too many vertices are reported, a drawing
// too large for the scratch frame is not.
bool RenderGrannyFrame(CRotationSequenceGranny& sequence, std::uint32_t frameIndex, CGrannyPluginForCModel* model,
                       CGrannyPluginForCEntityBase* entity)
{
    if (model == nullptr) {
        ReportGrannySequenceError(sequence, kPluginText);
        return false;
    }
    // The pose depends on the frame within the rotation, the view on the full index: with 10
    // frames per rotation, index 25 uses pose 5 seen from rotation 2.
    const std::uint32_t frame = frameIndex % std::max(1u, sequence.GetFramesPerRotation());
    if (!PoseSlots(sequence, frame, *model, entity)) {
        ReportGrannySequenceError(sequence, kPoseText);
        return false;
    }
    SRenderState& state = State();
    CPixoRenderer& renderer = *GetPixoRenderer();
    CFrame* scratch = GetGrannyScratchFrame();
    renderer.SetMatrixMode(0);
    renderer.PushMatrix();
    renderer.SetLightDirection(0.0f, 0.0f, 1.0f);
    SetView(sequence, frameIndex);
    const std::uint32_t pass = sequence.HasFlag(SequenceIsShadow) ? CGrannyModelFile::kShadowPass : CGrannyModelFile::kLitPass;
    bool result = false;
    // Bounded, so a drawing that keeps asking for more room cannot loop forever. The result turns
    // true only through an accepted fit.
    for (int render = 1; render <= 3; ++render) {
        // Minimums start high and maximums low, so the first thing drawn replaces them. They need
        // resetting for each pass, or the bounds of the previous size would linger.
        renderer.m_drawnBounds[0] = renderer.m_drawnBounds[1] = 9999999.0f;
        renderer.m_drawnBounds[2] = renderer.m_drawnBounds[3] = -9999999.0f;
        // Set again in each pass because FitGrannyRender may have changed the frame's size and
        // offset; the negated offset is where the model origin falls in the frame.
        renderer.SetView(scratch, static_cast<std::int32_t>(scratch->GetWidth()),
                         static_cast<std::int32_t>(scratch->GetHeight()), -scratch->GetXOffset(), -scratch->GetYOffset(),
                         Elevation() * 0.017453292f);
        renderer.SetupZBuffer();
        ClearGrannyRender();
        ++state.stats.renders;
        CGrannyModelFile::ResetScreenVertexCounter();
        for (std::uint32_t slot = 0; slot < model->GetSlotCount(); ++slot) TransformSlot(slot, pass, *model, entity);
        // The check stands between the two loops, so an over-limit set of models is turned down
        // before any of it is drawn. The break still passes through the PopMatrix below.
        if (CGrannyModelFile::GetScreenVertexCounter() > CPixoRenderer::kMaxScreenVertices) {
            renderer.ClearHueRemap();
            ReportGrannySequenceError(sequence, kVertexText);
            break;
        }
        // Drawing counts from zero again, like the transform loop, so both start at the same
        // vertex.
        CGrannyModelFile::ResetScreenVertexCounter();
        for (std::uint32_t slot = 0; slot < model->GetSlotCount(); ++slot) DrawSlot(slot, pass, *model, entity);
        renderer.ClearHueRemap();
        if (render == 3) break;
        const EFit fit = FitGrannyRender();
        if (fit != EFit::kAgain) {
            result = fit == EFit::kFits;
            break;
        }
    }
    renderer.SetMatrixMode(0);
    renderer.PopMatrix();
    return result;
}

// Returns false, leaving the target untouched, if the dirty rectangle is empty, leaves the scratch
// frame or is too small to halve. Opacity must lie between 0 and 1, as a larger value would
// overflow the 8 alpha bits.
bool ShrinkGrannyFrame(CFrame& target, float opacity)
{
    const CFrame& scratch = *GetGrannyScratchFrame();
    const float* dirty = State().stats.dirty;
    const auto left = static_cast<std::int32_t>(std::lround(dirty[0]));
    const auto top = static_cast<std::int32_t>(std::lround(dirty[1]));
    const auto right = static_cast<std::int32_t>(std::lround(dirty[2]));
    const auto bottom = static_cast<std::int32_t>(std::lround(dirty[3]));
    if (left < 0 || top < 0 || right > static_cast<std::int32_t>(scratch.GetWidth()) ||
        bottom > static_cast<std::int32_t>(scratch.GetHeight()) || right <= left || bottom <= top)
        return false;
    const std::int32_t w = (right - left) / 2, h = (bottom - top) / 2;
    if (w == 0 || h == 0) return false;
    target.Create(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), 32);
    // The target keeps the same model origin at half size: a scratch offset of -200 and a dirty
    // left edge of 40 give -100 + 20 = -80.
    target.SetOffset(static_cast<std::int16_t>(scratch.GetXOffset() / 2 + std::lround(dirty[0] * 0.5f)),
                     static_cast<std::int16_t>(scratch.GetYOffset() / 2 + std::lround(dirty[1] * 0.5f)));
    const auto alpha = static_cast<std::uint32_t>(opacity * 255.0f);
    // Indexed by the number of non-blank pixels in a block, holding 256 / n, so the sum times the
    // weight over 256 is their average without a division per pixel. Three pixels of 90 give 270 *
    // 85 / 256 = 89.
    static constexpr std::uint32_t kWeights[5] = {0, 256, 128, 85, 64};
    const std::uint32_t sourcePitch = scratch.GetPitch();
    const std::uint32_t targetPitch = target.GetPitch();
    const auto* source = reinterpret_cast<const std::uint32_t*>(scratch.GetPixels());
    auto* out = reinterpret_cast<std::uint32_t*>(target.GetPixels());
    for (std::int32_t r = 0; r < h; ++r) {
        const std::uint32_t* row0 = source + static_cast<std::size_t>(top + 2 * r) * sourcePitch + left;
        const std::uint32_t* row1 = row0 + sourcePitch;
        for (std::int32_t c = 0; c < w; ++c) {
            const std::uint32_t block[4] = {row0[2 * c], row0[2 * c + 1], row1[2 * c], row1[2 * c + 1]};
            std::uint32_t n = 0;
            // Wholly zero pixels count as background. Leaving them out of the average keeps
            // outlines from darkening; they lower the alpha instead, so 3 of 4 pixels at full
            // opacity give 3 * 255 / 4 = 191.
            for (std::uint32_t p : block) n += p != 0 ? 1 : 0;
            std::uint32_t pixel = 0;
            if (n > 0) {
                for (int shift = 0; shift < 24; shift += 8) {
                    std::uint32_t sum = 0;
                    for (std::uint32_t p : block) sum += (p >> shift) & 0xFF;
                    pixel |= std::min<std::uint32_t>(sum * kWeights[n] / 256, 255) << shift;
                }
                pixel |= ((n * alpha) / 4) << 24;
            }
            out[static_cast<std::size_t>(r) * targetPitch + c] = pixel;
        }
    }
    // The filters come last because the averaging above writes plain 32-bit pixels, which the
    // conversion and run-length steps then replace.
    CFrameFilter chain;
    chain.AddStep(FrameFilterConvertDepth);
    chain.AddStep(FrameFilterRunLength);
    chain.Run(&target);
    return true;
}

// Depends on the current model plug-in and current entity, which the caller must have selected.
// Failures give 0.001 rather than 0, so a caller may divide by the result.
float GetAnimationModelScale(CRotationSequenceGranny& sequence)
{
    CGrannyPluginForCModel* model = CGrannyPluginForCModel::GetCurrent();
    CEntityBase* entity = CEntityBase::GetCurrentEntity();
    if (model == nullptr || entity == nullptr) return 0.001f;
    const std::uint32_t slot = sequence.GetGrannyAnimation()->GetScaleSlot();
    const std::uint32_t index = GetSlotModelIndex(slot, model, GetGrannyEntityPlugin(entity));
    CGrannyModelList& models = GetGrannyModelList();
    // Index 0 counts as no model, just like an index past the end of the list.
    CGrannyModelFile* file = index != 0 && index < models.GetCount() ? models.GetAt(index) : nullptr;
    if (file == nullptr) {
        // The flag lives in the sequence, so each sequence reports this once instead of at every
        // call.
        if (!sequence.m_bScaleErrorReported) {
            ReportGrannySequenceError(sequence, kScaleText);
            sequence.m_bScaleErrorReported = true;
        }
        return 0.001f;
    }
    return file->GetRenderScaling();
}

void RebuildMoveOffsets(CRotationSequenceGranny& sequence)
{
    const std::uint32_t rotations = sequence.GetRotationCount();
    const std::uint32_t frames = sequence.GetFramesPerRotation();
    // One flat array holds all rotations in turn: with 20 frames per rotation, rotation 3, frame 4
    // is element 64. Old values are overwritten with zeros first.
    sequence.m_MoveOffsets.assign(static_cast<std::size_t>(rotations) * frames, SGrannyMoveOffset{0.0f, 0.0f});
    std::vector<SGrannyMoveOffset*> table(rotations);
    // The row pointers lead into the vector, so it must not be resized before BuildMoveOffsets has
    // written through them.
    for (std::uint32_t r = 0; r < rotations; ++r) table[r] = sequence.m_MoveOffsets.data() + static_cast<std::size_t>(r) * frames;
    if (rotations > 0 && frames > 0)
        sequence.GetGrannyAnimation()->BuildMoveOffsets(table.data(), rotations, frames, 2.0f, nullptr);
    // Flattens the vertical part by the same height ratio that sets the camera's tilt. It runs on
    // freshly built values; a second pass over the same array would flatten them twice.
    for (SGrannyMoveOffset& offset : sequence.m_MoveOffsets) offset.y *= kGrannyHeightRatio;
    sequence.m_nMoveOffsetRotations = rotations;
}

// Works with the currently selected plug-in and entity and poses their shared models, replacing
// whatever pose they had. The ground pointer and local offset may be null, screen may not. On
// false neither output is written; quiet suppresses the reports but not the failure.
bool GetBoneScreenPosition(CRotationSequenceGranny& sequence, std::uint32_t frameIndex, std::uint32_t bone,
                           float screen[2], float ground[2], bool quiet, const float* localOffset)
{
    CGrannyPluginForCModel* model = CGrannyPluginForCModel::GetCurrent();
    CGrannyPluginForCEntityBase* entity = GetGrannyEntityPlugin(CEntityBase::GetCurrentEntity());
    if (model == nullptr) {
        if (!quiet) ReportGrannySequenceError(sequence, kPluginText);
        return false;
    }
    const std::uint32_t frame = frameIndex % std::max(1u, sequence.GetFramesPerRotation());
    if (!PoseSlots(sequence, frame, *model, entity)) {
        if (!quiet) ReportGrannySequenceError(sequence, kPoseText);
        return false;
    }
    const CNamedValueArray& bones = GetGrannyBoneNameList();
    // Bone 0 means none, as in TransformSlot.
    if (bone == 0 || bone >= bones.GetCount()) return false;
    const char* boneName = bones.GetItemName(bone);
    const float* matrix = nullptr;
    const CGrannyModelFile* owner = nullptr;
    // The first renderable model that knows the bone wins. The loop ends as soon as a matrix is
    // found, so owner is then the model it came from.
    for (std::uint32_t slot = 0; slot < model->GetSlotCount() && matrix == nullptr; ++slot) {
        const CGrannyModelFile* file = SlotModel(slot, model, entity);
        if (file == nullptr || !file->IsRenderable()) continue;
        matrix = file->GetBoneWorldMatrix(boneName);
        owner = file;
    }
    if (matrix == nullptr) return false;
    CPixoRenderer& renderer = *GetPixoRenderer();
    renderer.SetMatrixMode(0);
    renderer.PushMatrix();
    renderer.SetLightDirection(0.0f, 0.0f, 1.0f);
    SetView(sequence, frameIndex);
    // The bone matrix is in the model's own units, so its scaling is applied here. The render
    // scale and supersampling used by TransformSlot are left out.
    const float r = owner->GetRenderScaling();
    renderer.Scale(r, r, r);
    // Elements 12 to 14 hold the translation, and elements 0, 4 and 8 start the three axes. An
    // offset of 0, 0, 2 therefore gives the bone's position plus twice its third axis.
    float point[3] = {matrix[12], matrix[13], matrix[14]};
    if (localOffset != nullptr)
        for (int axis = 0; axis < 3; ++axis)
            point[axis] = localOffset[0] * matrix[axis] + localOffset[1] * matrix[4 + axis] +
                          localOffset[2] * matrix[8 + axis] + matrix[12 + axis];
    // The ground under the point given (the bone's own point without a local offset): a
    // direction in the bone's frame turns on the ground only through the point it reaches. Taken
    // in model space, before the projection turns the point into view space.
    float under[3] = {point[0], point[1], 0.0f};
    renderer.SaveTransform();
    renderer.ProjectPoint(point, screen);
    if (ground != nullptr) {
        renderer.SaveTransform();
        renderer.ProjectPoint(under, ground);
    }
    renderer.SetMatrixMode(0);
    renderer.PopMatrix();
    return true;
}
