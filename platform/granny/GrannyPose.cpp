// Curves, model instances, animation controls, local and world poses of the skeletal runtime.
#include "platform/granny/Granny.h"
#include "platform/granny/internal/GrannyDocument.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// Owned by its instance; the caller's pointer is a handle. It borrows the animation, whose tracks
// and Duration are read while sampling, so the animation must outlive the control's use.
struct granny_control {
    granny_animation*      animation;
    granny_model_instance* instance;
    float                  clock;
    // Per bone of the instance's skeleton: the track that moves it, or null.
    std::vector<const granny_transform_track*> tracks;
};

// A control sits in either controls or spare, and GrannyFreeModelInstance deletes both lists.
struct granny_model_instance {
    granny_model*                model;
    std::vector<granny_control*> controls;  // owned, in the order they were made
    // Freed controls kept for reuse, so that posing every frame allocates nothing.
    std::vector<granny_control*> spare;
};

struct granny_local_pose {
    std::vector<granny_transform> transforms;
};

struct granny_world_pose {
    std::vector<float> world;      // 16 per bone
    std::vector<float> composite;  // 16 per bone
};

// ---- matrices -----------------------------------------------------------------------------------

void GrannyTransformToMatrix(const granny_transform& t, float out[16])
{
    const float x = t.Orientation[0], y = t.Orientation[1], z = t.Orientation[2], w = t.Orientation[3];
    const float length = std::sqrt(x * x + y * y + z * z + w * w);
    // Dividing by the squared length lets the quaternion have any length. (0, 0, 2, 0) gives s =
    // 0.5 and 1 - 0.5 * 4 = -1 on the x and y diagonal, a half turn about z. A zero quaternion
    // gives s = 0 and so no rotation.
    const float s = length > 0.0f ? 2.0f / (length * length) : 0.0f;
    // The rotation as rows for row vectors, then each row scaled by the bone's scale.
    const float rotation[3][3] = {
        {1 - s * (y * y + z * z), s * (x * y + z * w), s * (x * z - y * w)},
        {s * (x * y - z * w), 1 - s * (x * x + z * z), s * (y * z + x * w)},
        {s * (x * z + y * w), s * (y * z - x * w), 1 - s * (x * x + y * y)},
    };
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 3; ++k) sum += t.ScaleShear[r][k] * rotation[k][c];
            out[r * 4 + c] = sum;
        }
        out[r * 4 + 3] = 0.0f;
        out[12 + r] = t.Position[r];
    }
    out[15] = 1.0f;
}

void GrannyMultiply(const float a[16], const float b[16], float out[16])
{
    // Built aside so that out may be the same array as a or b. With row vectors the product
    // applies a first, then b.
    float result[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a[r * 4 + k] * b[k * 4 + c];
            result[r * 4 + c] = sum;
        }
    std::memcpy(out, result, sizeof result);
}

bool GrannyInvertAffine(const float m[16], float out[16])
{
    const float a = m[0], b = m[1], c = m[2], d = m[4], e = m[5], f = m[6], g = m[8], h = m[9], i = m[10];
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // The negated test makes a NaN determinant fail too. A uniform scale of 0.001 gives 1e-9 and
    // passes; 1e-7 gives 1e-21 and is refused, with out left untouched.
    if (!(std::fabs(det) > 1e-20f)) return false;
    const float inv = 1.0f / det;
    const float r[9] = {(e * i - f * h) * inv, (c * h - b * i) * inv, (b * f - c * e) * inv,
                        (f * g - d * i) * inv, (a * i - c * g) * inv, (c * d - a * f) * inv,
                        (d * h - e * g) * inv, (b * g - a * h) * inv, (a * e - b * d) * inv};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) out[row * 4 + col] = r[row * 3 + col];
        out[row * 4 + 3] = 0.0f;
    }
    // The translation goes back through the inverted 3x3: a scale of 2 with translation 6 inverts
    // to 0.5 and -3. The loop reads m[12] to m[14] while writing out, so out must not be m.
    for (int col = 0; col < 3; ++col)
        out[12 + col] = -(m[12] * r[col] + m[13] * r[3 + col] + m[14] * r[6 + col]);
    out[15] = 1.0f;
    return true;
}

// ---- curves -------------------------------------------------------------------------------------

granny_int32 GrannyFindKnot(granny_int32 knotCount, const granny_real32* knots, granny_real32 t)
{
    if (knotCount < 2 || !knots) return 0;
    // Finds the knot that ends the segment holding t; knots must ascend. For knots 0, 1, 2: t =
    // 0.5 gives 1, t = 1 gives 2, and the clamp gives 1 for t = -1 and 2 for t = 5, so the result
    // has a knot before it.
    const granny_real32* past = std::upper_bound(knots, knots + knotCount, t);
    return static_cast<granny_int32>(std::clamp<std::ptrdiff_t>(past - knots, 1, knotCount - 1));
}

void GrannyConstructBSplineBuffers(granny_int32 dimension, const granny_curve*, const granny_curve& curve,
                                   const granny_curve*, granny_int32 knotIndex, granny_real32* tiBuffer,
                                   granny_real32* piBuffer, granny_real32** ti, granny_real32** pi)
{
    // A curve with one knot gets its key twice, since before and after are both 0. KnotCount must
    // be at least 1, and piBuffer needs room for 2 * dimension floats.
    const granny_int32 last = std::max(curve.KnotCount - 1, 0);
    const granny_int32 after = std::clamp(knotIndex, 0, last);
    const granny_int32 before = std::max(after - 1, 0);
    tiBuffer[0] = curve.Knots[before];
    tiBuffer[1] = curve.Knots[after];
    for (granny_int32 k = 0; k < dimension; ++k) {
        piBuffer[k] = curve.Controls[before * dimension + k];
        piBuffer[dimension + k] = curve.Controls[after * dimension + k];
    }
    *ti = tiBuffer;
    *pi = piBuffer;
}

void GrannySampleBSpline(granny_int32 degree, granny_int32 dimension, const granny_real32* ti,
                         const granny_real32* pi, granny_real32 t, granny_real32* result)
{
    float fraction = 0.0f;
    // Degree 0 holds the earlier key until ti[1]; any higher degree is linear: knots 1 and 3 at t
    // = 1.5 give 0.25, so keys 10 and 20 give 12.5. Equal knots fail ti[1] > ti[0] and never reach
    // the division.
    if (t >= ti[1])
        fraction = 1.0f;
    else if (degree > 0 && ti[1] > ti[0] && t > ti[0])
        fraction = (t - ti[0]) / (ti[1] - ti[0]);
    // Quaternions are blended per component and not renormalised: half way from no turn to 45
    // degrees the length is about 0.981, which GrannyTransformToMatrix divides out.
    for (granny_int32 k = 0; k < dimension; ++k) result[k] = pi[k] + (pi[dimension + k] - pi[k]) * fraction;
}

namespace {

// A curve's value at t into `value` (dimension floats); false for a knotless curve.
bool SampleCurve(const granny_curve& curve, float t, float* value)
{
    // Value stays untouched here, so a bone keeps what it had before.
    if (curve.KnotCount <= 0) return false;
    // Room for two keys of at most four floats, so Dimension must not exceed 4.
    float tiBuffer[2], piBuffer[8];
    float *ti = nullptr, *pi = nullptr;
    const granny_int32 knot = GrannyFindKnot(curve.KnotCount, curve.Knots, t);
    GrannyConstructBSplineBuffers(curve.Dimension, nullptr, curve, nullptr, knot, tiBuffer, piBuffer, &ti, &pi);
    GrannySampleBSpline(curve.Degree, curve.Dimension, ti, pi, t, value);
    return true;
}

void FreeControlOf(granny_model_instance* instance, granny_control* control)
{
    auto& controls = instance->controls;
    controls.erase(std::remove(controls.begin(), controls.end(), control), controls.end());
    // Kept rather than deleted, so the next GrannyPlayControlledAnimation may hand out this same
    // object; the caller's old handle must not be used.
    instance->spare.push_back(control);
}

}  // namespace

// ---- instances and controls -----------------------------------------------------------------------

granny_model_instance* GrannyInstantiateModel(granny_model* model)
{
    return model ? new granny_model_instance{model, {}, {}} : nullptr;
}

void GrannyFreeModelInstance(granny_model_instance* instance)
{
    if (!instance) return;
    for (granny_control* control : instance->controls) delete control;
    for (granny_control* control : instance->spare) delete control;
    delete instance;
}

granny_skeleton* GrannyGetSourceSkeleton(granny_model_instance* instance)
{
    return instance ? instance->model->Skeleton : nullptr;
}

granny_control* GrannyPlayControlledAnimation(granny_real32 startTime, granny_animation* animation,
                                              granny_model_instance* instance)
{
    if (!animation || !instance) return nullptr;
    const granny_skeleton& skeleton = *instance->model->Skeleton;
    granny_control* control = nullptr;
    if (instance->spare.empty()) {
        control = new granny_control;
        // Makes room in both lists for all controls made so far, so moving them between the lists
        // later needs no allocation.
        instance->controls.reserve(instance->controls.size() + 1);
        instance->spare.reserve(instance->controls.size() + 1);
    } else {
        control = instance->spare.back();
        instance->spare.pop_back();
    }
    control->animation = animation;
    control->instance = instance;
    // A start time of 2 gives clock -2, sampled as 0 until GrannySetControlRawLocalClock replaces
    // it.
    control->clock = -startTime;
    control->tracks.assign(static_cast<std::size_t>(skeleton.BoneCount), nullptr);
    for (granny_int32 g = 0; g < animation->TrackGroupCount; ++g) {
        const granny_track_group& group = *animation->TrackGroups[g];
        // Matches by exact name, once per play, so sampling just indexes by bone. The first track
        // with the name wins, in group order, and bones sharing a name share the track.
        for (granny_int32 t = 0; t < group.TransformTrackCount; ++t)
            for (granny_int32 b = 0; b < skeleton.BoneCount; ++b)
                if (!control->tracks[static_cast<std::size_t>(b)] &&
                    std::strcmp(skeleton.Bones[b].Name, group.TransformTracks[t].Name) == 0)
                    control->tracks[static_cast<std::size_t>(b)] = &group.TransformTracks[t];
    }
    instance->controls.push_back(control);
    return control;
}

void GrannySetControlRawLocalClock(granny_control* control, granny_real32 localClock)
{
    if (control) control->clock = localClock;
}

void GrannyFreeControl(granny_control* control)
{
    if (control) FreeControlOf(control->instance, control);
}

void GrannyFreeCompletedModelControls(granny_model_instance* instance)
{
    if (!instance) return;
    // Gathered first, as FreeControlOf erases from the list being walked. A clock equal to
    // Duration does not count as completed.
    std::vector<granny_control*> completed;
    for (granny_control* control : instance->controls)
        if (control->clock > control->animation->Duration) completed.push_back(control);
    for (granny_control* control : completed) FreeControlOf(instance, control);
}

// ---- poses ----------------------------------------------------------------------------------------

granny_local_pose* GrannyNewLocalPose(granny_int32 boneCount)
{
    return new granny_local_pose{std::vector<granny_transform>(static_cast<std::size_t>(std::max(boneCount, 0)))};
}

void GrannyFreeLocalPose(granny_local_pose* pose) { delete pose; }

granny_transform* GrannyGetLocalPoseTransform(granny_local_pose* pose, granny_int32 boneIndex)
{
    if (!pose || boneIndex < 0 || static_cast<std::size_t>(boneIndex) >= pose->transforms.size()) return nullptr;
    return &pose->transforms[static_cast<std::size_t>(boneIndex)];
}

void GrannySampleModelAnimations(granny_model_instance* instance, granny_int32 firstBone, granny_int32 boneCount,
                                 granny_local_pose* pose)
{
    if (!instance || !pose) return;
    const granny_skeleton& skeleton = *instance->model->Skeleton;
    const granny_int32 end = std::min({firstBone + boneCount, skeleton.BoneCount,
                                       static_cast<granny_int32>(pose->transforms.size())});
    for (granny_int32 b = std::max(firstBone, 0); b < end; ++b) {
        granny_transform& transform = pose->transforms[static_cast<std::size_t>(b)];
        // Starts from the skeleton's own transform each time, so bones without a track, and parts
        // whose curve has no knots, do not keep the last frame's value.
        transform = skeleton.Bones[b].LocalTransform;
        // Controls are not mixed: a later one overwrites the parts its curves hold. If the first
        // moves position and rotation and the second rotation alone, the position of the first
        // remains.
        for (const granny_control* control : instance->controls) {
            const granny_transform_track* track = control->tracks[static_cast<std::size_t>(b)];
            if (!track) continue;
            const float t = std::clamp(control->clock, 0.0f, control->animation->Duration);
            float scale[3];
            SampleCurve(track->PositionCurve, t, transform.Position);
            SampleCurve(track->OrientationCurve, t, transform.Orientation);
            if (SampleCurve(track->ScaleShearCurve, t, scale))
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 3; ++c) transform.ScaleShear[r][c] = r == c ? scale[r] : 0.0f;
        }
    }
}

granny_world_pose* GrannyNewWorldPose(granny_int32 boneCount)
{
    const auto floats = static_cast<std::size_t>(std::max(boneCount, 0)) * 16;
    return new granny_world_pose{std::vector<float>(floats), std::vector<float>(floats)};
}

void GrannyFreeWorldPose(granny_world_pose* pose) { delete pose; }

void GrannyBuildWorldPose(const granny_skeleton* skeleton, granny_int32 firstBone, granny_int32 boneCount,
                          const granny_local_pose* localPose, const granny_real32* offset4x4,
                          granny_world_pose* worldPose)
{
    if (!skeleton || !localPose || !worldPose) return;
    const granny_int32 end = std::min({firstBone + boneCount, skeleton->BoneCount,
                                       static_cast<granny_int32>(localPose->transforms.size()),
                                       static_cast<granny_int32>(worldPose->world.size() / 16)});
    // Parents must have lower numbers than their children, since a child reads its parent's
    // finished world matrix. A range starting past 0 relies on an earlier call for parents before
    // it.
    for (granny_int32 b = std::max(firstBone, 0); b < end; ++b) {
        float local[16];
        GrannyTransformToMatrix(localPose->transforms[static_cast<std::size_t>(b)], local);
        float* world = &worldPose->world[static_cast<std::size_t>(b) * 16];
        // Only bones without a parent take the offset; the others get it through the chain.
        const granny_int32 parent = skeleton->Bones[b].ParentIndex;
        if (parent >= 0)
            GrannyMultiply(local, &worldPose->world[static_cast<std::size_t>(parent) * 16], world);
        else if (offset4x4)
            GrannyMultiply(local, offset4x4, world);
        else
            std::memcpy(world, local, sizeof local);
        // InverseWorld4x4 takes a vertex into the bone's space, then world carries it to the posed
        // place. A bone standing where its inverse was taken gives the identity.
        GrannyMultiply(skeleton->Bones[b].InverseWorld4x4, world, &worldPose->composite[static_cast<std::size_t>(b) * 16]);
    }
}

granny_real32* GrannyGetWorldPose4x4(granny_world_pose* pose, granny_int32 boneIndex)
{
    if (!pose || boneIndex < 0 || static_cast<std::size_t>(boneIndex) * 16 >= pose->world.size()) return nullptr;
    return &pose->world[static_cast<std::size_t>(boneIndex) * 16];
}

granny_real32* GrannyGetWorldPoseComposite4x4Array(granny_world_pose* pose)
{
    return pose ? pose->composite.data() : nullptr;
}
