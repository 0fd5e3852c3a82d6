// Root motion of skeletal animations: the root track's travel as move offsets and forward
// distance, and posing a model at an image frame.
#include "rpg/models/granny/animation/GrannyAnimationFile.h"

#include "platform/granny/Granny.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/models/granny/GrannyModelFile.h"

#include <cstring>

namespace {

// Used by GetForwardDistance, and by BuildMoveOffsets when the caller passes no track name.
constexpr const char* kRootTrack = "Bip01";

// Scratch for one sample; shared by every call, so sampling is not re-entrant.
float g_knotScratch[2];
float g_controlScratch[8];

}  // namespace

// The track finders dereference the pointer they have just tested once this returns, so they
// depend on FatalGrannyError ending the program.
void CGrannyAnimationFile::FatalTrackError(const char* text, const char* trackName) const
{
    CStr message(text);
    message.Append(GetListFileName()).Append(trackName ? trackName : "");
    FatalGrannyError(message.GetCString());
}

// Searches the groups in order and returns the first match. The comparison is case-sensitive, so a
// track called "bip01" is not found as "Bip01". Null means that groups exist but none holds the
// name; an animation without groups ends the program instead.
const granny_transform_track* CGrannyAnimationFile::FindTransformTrack(const char* name) const
{
    const granny_animation* animation = GetAnimation();
    if (!animation || animation->TrackGroupCount <= 0)
        FatalTrackError("Granny could not find any animation track groups to build offset data from in an animation. "
                        "This usually means that the animation was exported without setting the 'include animation "
                        "data' checkbox, or all objects in the scene were deleted before the animation was exported.\n"
                        "Animation file in error:\n\n",
                        nullptr);
    for (granny_int32 g = 0; g < animation->TrackGroupCount; ++g) {
        const granny_track_group& group = *animation->TrackGroups[g];
        for (granny_int32 t = 0; t < group.TransformTrackCount; ++t)
            if (std::strcmp(group.TransformTracks[t].Name, name) == 0) return &group.TransformTracks[t];
    }
    return nullptr;
}

const granny_transform_track& CGrannyAnimationFile::FindTrackOrExit(const char* name) const
{
    const granny_transform_track* track = FindTransformTrack(name);
    if (!track)
        FatalTrackError("Granny wrapper could not find the transformation track it was looking for (usually 'Bip01') "
                        "to generate move offset data from, this sometimes means that there were extra objects in the "
                        "scene when it was exported, the file should be re-exported.\nAnimation file in error:\n\n",
                        name);
    return *track;
}

void CGrannyAnimationFile::SampleTrackPosition(const granny_transform_track& track, float t, float position[3]) const
{
    const granny_curve& curve = track.PositionCurve;
    position[0] = position[1] = position[2] = 0.0f;
    // A track without position keys has an empty curve. It yields the zero position set above,
    // which callers read as no travel.
    if (curve.KnotCount <= 0) return;
    const granny_int32 knot = GrannyFindKnot(curve.KnotCount, curve.Knots, t);
    float *ti = nullptr, *pi = nullptr;
    // Granny gathers the knots and control points around the found knot, with the scratch arrays
    // as room for them, and hands back ti and pi for the sampling call below.
    GrannyConstructBSplineBuffers(curve.Dimension, nullptr, curve, nullptr, knot, g_knotScratch, g_controlScratch, &ti,
                                  &pi);
    // One float wider than the position; the first three are copied out.
    float result[4] = {};
    GrannySampleBSpline(curve.Degree, curve.Dimension, ti, pi, t, result);
    std::memcpy(position, result, 3 * sizeof(float));
}

float CGrannyAnimationFile::Forward(const float position[3], float scale) const
{
    // Axis values come in pairs: half the value selects x, y or z, and an odd value negates it.
    // Value 3 selects y negated, so a root at y = -10 with scale 2 is 20 forward. Values of 6 and
    // above fall back to kMinusY.
    const std::uint32_t axis = m_nForwardAxis < 6 ? m_nForwardAxis : kMinusY;
    const float sign = (axis & 1) != 0 ? -1.0f : 1.0f;
    return position[axis / 2] * sign * scale;
}

// Fills offsets[rotation][frame]; the caller supplies one row per rotation, each with room for
// `frames` entries. Each entry is the distance travelled from the origin up to that frame, turned
// into the rotation's direction, and not the step from the frame before.
void CGrannyAnimationFile::BuildMoveOffsets(SGrannyMoveOffset* const* offsets, std::uint32_t rotations,
                                            std::uint32_t frames, float scale, const char* trackName)
{
    if (rotations == 0 || frames == 0) return;
    const float angleStep = kTwoPi / static_cast<float>(rotations);
    const char* name = trackName ? trackName : kRootTrack;
    const granny_transform_track* track = &FindTrackOrExit(name);
    const float duration = GetAnimation()->Duration;
    // The step comes from the image frame count and not from `frames`, so the table covers exactly
    // one cycle when the two are equal.
    const float dt = duration / static_cast<float>(GetImageFrameCount());
    float origin[3];
    // The percentage picks the moment whose root position counts as the origin: 50 % of a 1 s
    // animation samples at 0.5 s.
    SampleTrackPosition(*track, duration * 0.01f * m_fPullBackPercent, origin);
    // Stored in the member as well as used below, so GetRootOffset reports the values of the
    // latest build. Axes without their flag keep a zero offset.
    for (int axis = 0; axis < 3; ++axis) m_RootOffset[axis] = m_bSetAtOrigin[axis] ? origin[axis] : 0.0f;
    float zeroOffset = 0.0f;
    // Removes the forward distance the root already has at time 0, so a track that starts away
    // from zero does not add that distance to each frame.
    if (m_bIgnoreZeroTimeOffset) {
        float start[3];
        SampleTrackPosition(*track, 0.0f, start);
        zeroOffset = Forward(start, scale);
    }
    // Counts from 1 so that the last sample, at the end of the cycle, lands in slot 0 through the
    // modulo. With 15 frames, i = 15 gives f = 0, and frame 0 holds the travel of the whole cycle.
    for (std::uint32_t i = 1; i <= frames; ++i) {
        float p[3];
        SampleTrackPosition(*track, static_cast<float>(i) * dt, p);
        for (int axis = 0; axis < 3; ++axis) p[axis] -= m_RootOffset[axis];
        const float d = Forward(p, scale) - zeroOffset;
        const std::uint32_t f = i % frames;
        for (std::uint32_t r = 0; r < rotations; ++r) {
            // Without accumulation the loop restarts in place, so the whole-cycle distance in slot
            // 0 is replaced by zero.
            if (f == 0 && !m_bAccumulateForwardOffsets) {
                offsets[r][0] = {0.0f, 0.0f};
                continue;
            }
            // The rotate offset is in degrees and is converted to radians. Angle 0 points along +y
            // and a quarter turn along +x: with 8 rotations, row 2 puts the distance in x.
            const float a = m_fRotateOffset * 0.017453292f + static_cast<float>(r) * angleStep;
            offsets[r][f] = {TableSin(a) * d, TableCos(a) * d};
        }
    }
}

// Gives the same distance as the whole-cycle entry of BuildMoveOffsets, but keeps the origin in a
// local, so m_RootOffset stays as the last build left it.
float CGrannyAnimationFile::GetForwardDistance(float scale)
{
    const granny_transform_track* track = &FindTrackOrExit(kRootTrack);
    const float duration = GetAnimation()->Duration;
    float origin[3] = {};
    // The pull-back sample is needed just when at least one axis is set at the origin; otherwise
    // the zero origin stands.
    if (m_bSetAtOrigin[0] || m_bSetAtOrigin[1] || m_bSetAtOrigin[2]) {
        float p[3];
        SampleTrackPosition(*track, duration * 0.01f * m_fPullBackPercent, p);
        for (int axis = 0; axis < 3; ++axis) origin[axis] = m_bSetAtOrigin[axis] ? p[axis] : 0.0f;
    }
    float zeroOffset = 0.0f;
    if (m_bIgnoreZeroTimeOffset) {
        float start[3];
        SampleTrackPosition(*track, 0.0f, start);
        zeroOffset = Forward(start, scale);
    }
    float end[3];
    SampleTrackPosition(*track, duration, end);
    for (int axis = 0; axis < 3; ++axis) end[axis] -= origin[axis];
    return Forward(end, scale) - zeroOffset;
}

// Starts the animation on the model's instance and moves its clock to the frame. In a 1 s
// animation of 15 image frames, frame 5 sits at 1/3 s. The result is null when Granny gives no
// control, and the clock is then left alone.
granny_control* CGrannyAnimationFile::PlayAtFrame(CGrannyModelFile& modelFile, std::uint32_t frame)
{
    granny_animation* animation = GetAnimation();
    granny_control* control = GrannyPlayControlledAnimation(0.0f, animation, modelFile.GetModelInstance());
    if (control)
        GrannySetControlRawLocalClock(control, animation->Duration / static_cast<float>(GetImageFrameCount()) *
                                                   static_cast<float>(frame));
    return control;
}
