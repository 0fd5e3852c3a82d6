/*
 * Stores, blends, mirrors and unpacks poses held as flat runs of 16-bit values in triples. Triple
 * 0 is the root translation and triple k + 1 the rotation of bone k, an offset that the index
 * arithmetic here relies on. Blending works on the packed integers, and floats return only in
 * Pose, ToMatrix and GetVector3. Capacity is fixed by the first setup, and the blending and
 * copying calls test it before they write.
 */
#include "racing/zel/src/creature/Frame.h"

#include "racing/zel/src/creature/Skeleton.h"
#include "racing/zel/src/creature/SkeletonData.h"
#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/memory/New.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

// Changing it rescales translations already packed, since Pose and GetVector3 multiply by the
// range in force when they run.
float crTranslationRange = 50.0f;

namespace {

constexpr float kPi = 3.1415927f;
// 512 steps make a turn, 128 more let the cosine read a quarter turn ahead, and one last entry
// serves interpolation: the highest index used is 511 + 129 = 640.
float           gSinTable[641];
bool            gSinTableBuilt = false;

int RoundUp8(int n) { return (n + 7) & ~7; }

// Full weight is 16384, so 0.5 gives 8192; the fraction is cut off.
int Weight(float t) { return static_cast<int>(t * 16384.0f); }

} // namespace

void crBuildSinTable()
{
    for (int i = 0; i <= 640; ++i)
        gSinTable[i] = static_cast<float>(std::sin(static_cast<double>(i) * 2.0 * 3.14159265358979323846 / 512.0));
    gSinTableBuilt = true;
}

void crSinCos(std::uint16_t angle, float& cosine, float& sine)
{
    if (!gSinTableBuilt)
        crBuildSinTable();
    // The top 9 bits choose the entry and the low 7 the place between two entries. Angle 16384
    // gives entry 128, where the sine is 1 and the cosine, read at 256, is about 0.
    const int i = angle >> 7;
    const float f = static_cast<float>(angle & 127) / 128.0f;
    cosine = gSinTable[i + 128] + (gSinTable[i + 129] - gSinTable[i + 128]) * f;
    sine = gSinTable[i] + (gSinTable[i + 1] - gSinTable[i]) * f;
}

crFrame::~crFrame()
{
    if (m_owned)
        delete[] m_values;
}

bool crFrame::Init(int n)
{
    // 0xFFF8 is the largest multiple of 8 that fits 16 bits; a larger n would round up to 0x10000
    // and be stored as a capacity of 0.
    if (n < 0 || n > 0xFFF8)
        return false;
    // Reuse changes only the count and leaves old values in place; only a new array starts at
    // zero.
    if (m_values) {
        if (n > m_capacity)
            return false;
        m_count = static_cast<std::uint16_t>(n);
        return true;
    }
    const int capacity = RoundUp8(n);
    if (capacity > 0) {
        m_values = memNew std::int16_t[static_cast<std::size_t>(capacity)]();
        if (!m_values)
            return false;
        m_owned = true;
    }
    m_count = static_cast<std::uint16_t>(n);
    m_capacity = static_cast<std::uint16_t>(capacity);
    return true;
}

// The buffer is borrowed and must outlive its use here; values the frame owned before are freed.
void crFrame::InitOnBuffer(int n, std::int16_t* buffer)
{
    if (m_owned)
        delete[] m_values;
    m_values = buffer;
    m_owned = false;
    m_count = static_cast<std::uint16_t>(n);
    m_capacity = static_cast<std::uint16_t>(RoundUp8(n));
}

void crFrame::ReleaseBuffer()
{
    if (!m_owned)
        m_values = nullptr;
    m_count = m_capacity = 0;
}

bool crFrame::Copy(const crFrame& src)
{
    if (&src == this)
        return true;
    if (src.m_count > m_capacity)
        return false;
    m_count = src.m_count;
    // An empty frame may have no array at all, so memcpy is skipped for it.
    if (m_count)
        std::memcpy(m_values, src.m_values, m_count * sizeof(std::int16_t));
    return true;
}

void crFrame::Zero()
{
    if (m_count)
        std::memset(m_values, 0, m_count * sizeof(std::int16_t));
}

void crFrame::BlendValues(int w, const crFrame& a, const crFrame& b, int start, int end)
{
    // The root rotation (values 3 to 5) goes the short way round, from a's values before this
    // frame, which may be a, is written.
    const bool rootRotation = start <= 3;
    // Each value depends only on the same index in a and b, so this frame may be either of them.
    // With w 4096, 100 and 200 give 125.
    for (int i = start; i < end; ++i)
        if (!rootRotation || i < 3 || i > 5)
            m_values[i] = static_cast<std::int16_t>((a.m_values[i] * (16384 - w) + b.m_values[i] * w) >> 14);
    if (rootRotation)
        for (int i = 3; i < 6 && i < end; ++i)
            LerpAngle(w, a, b, i);
}

void crFrame::LerpAngle(int w, const crFrame& a, const crFrame& b, int i)
{
    int from = a.m_values[i];
    const int to = b.m_values[i];
    const int d = from - to;
    // Shifts from by a full turn when the gap exceeds half a turn. From 30000 to -30000, from
    // becomes -35536, and the midpoint is -32768, the half turn, rather than 0.
    if (d > 32767)
        from -= 65536;
    else if (d < -32768)
        from += 65536;
    m_values[i] = static_cast<std::int16_t>((from * (16384 - w) + to * w) >> 14);
}

bool crFrame::Blend(float t, const crFrame& a, const crFrame& b)
{
    if (a.m_count > m_capacity || b.m_count < a.m_count)
        return false;
    if (t == 0.0f)
        return Copy(a);
    // The count then becomes that of b, which may be larger than that of a.
    if (t == 1.0f)
        return Copy(b);
    const int w = Weight(t);
    m_count = a.m_count;
    BlendValues(w, a, b, 0, m_count);
    return true;
}

// A lastBone of -1 means the whole frame, whatever firstBone is. Otherwise values outside the
// range stay as they are in this frame and are not taken from a, so callers pass the target as a.
bool crFrame::BlendRange(float t, const crFrame& a, const crFrame& b, int firstBone, int lastBone)
{
    if (lastBone == -1)
        return Blend(t, a, b);
    // Bones 2 to 4 cover values 9 up to but not including 18; a firstBone of -1 starts at the root
    // translation.
    const int start = 3 * firstBone + 3;
    const int end = 3 * lastBone + 6;
    if (start == 0 && end == m_count)
        return Blend(t, a, b);
    if (a.m_count > m_capacity || b.m_count < a.m_count || start < 0 || end > a.m_count)
        return false;
    m_count = a.m_count;
    const int w = Weight(t);
    BlendValues(w, a, b, start, end);
    return true;
}

void crFrame::CopySignificant(const crFrame& src, float threshold)
{
    // A threshold of 0.1 gives a limit of 1043. One value reaching it copies its whole triple, so
    // rotations are not mixed from two poses.
    const int limit = static_cast<int>(threshold * 10430.06f);
    const int n = m_count < src.m_count ? m_count : src.m_count;
    for (int i = 0; i + 2 < n; i += 3) {
        bool significant = false;
        for (int k = 0; k < 3; ++k)
            significant |= std::abs(static_cast<int>(src.m_values[i + k])) >= limit;
        if (significant)
            for (int k = 0; k < 3; ++k)
                m_values[i + k] = src.m_values[i + k];
    }
}

void crFrame::Mirror(const crSkeletonData* data)
{
    if (m_count == 0)
        return;
    m_values[0] = static_cast<std::int16_t>(-m_values[0]);
    int n = data ? 3 * (data->boneCount + 1) : m_count;
    if (n > m_count)
        n = m_count;
    // Starts at the second value of bone 0 and negates the second and third of each bone triple.
    // -32768 stays -32768 after the cast, which is the same half turn.
    for (int i = 4; i + 1 < n; i += 3) {
        m_values[i] = static_cast<std::int16_t>(-m_values[i]);
        m_values[i + 1] = static_cast<std::int16_t>(-m_values[i + 1]);
    }
    if (!data)
        return;
    for (int k = 0; k < data->boneCount; ++k) {
        const int mirror = data->bones[k].mirrorIndex;
        // A pair is swapped only from its lower index: if bones 3 and 7 mirror each other, a
        // second swap at 7 would undo the one at 3.
        if (mirror == -1 || mirror < k)
            continue;
        const int x = 3 * (k + 1), y = 3 * (mirror + 1);
        if (y + 2 >= m_count || x + 2 >= m_count)
            continue;
        for (int c = 0; c < 3; ++c)
            std::swap(m_values[x + c], m_values[y + c]);
    }
}

// Writes only the three rotation rows; out.d keeps its value, so in Pose bones other than 0 keep
// their translation.
void crFrame::ToMatrix(Matrix34& out, int first) const
{
    float cx, sx, cy, sy, cz, sz;
    crSinCos(static_cast<std::uint16_t>(m_values[first]), cx, sx);
    crSinCos(static_cast<std::uint16_t>(m_values[first + 1]), cy, sy);
    crSinCos(static_cast<std::uint16_t>(m_values[first + 2]), cz, sz);
    out.a = {cy * cz, sz, -sy * cz};
    out.b = {sx * sy - cx * cy * sz, cx * cz, cx * sy * sz + sx * cy};
    out.c = {sx * cy * sz + cx * sy, -sx * cz, cx * cy - sx * sy * sz};
}

bool crFrame::Pose(crSkeleton& skeleton, bool withRootTranslation) const
{
    const int bones = skeleton.GetBoneCount();
    // Tested before any bone is written, so a refused pose leaves the skeleton untouched.
    if (3 * (bones + 1) > m_count)
        return false;
    for (int k = 0; k < bones; ++k)
        ToMatrix(skeleton.GetBone(k).local, 3 * (k + 1));
    if (withRootTranslation && bones > 0) {
        const float scale = crTranslationRange / 32767.0f;
        skeleton.GetBone(0).local.d = {m_values[0] * scale, m_values[1] * scale, m_values[2] * scale};
    }
    return true;
}

void crFrame::GetVector3(Vector3& out, int track) const
{
    const int i = 3 * track;
    if (track < 0 || i + 2 >= m_count) {
        out = {0, 0, 0};
        return;
    }
    // Track 0 comes out in translation units, later tracks in radians: 16384 in track 1 is about
    // 1.5708. A track outside the frame gives zeros.
    const float scale = (track == 0 ? crTranslationRange : kPi) / 32767.0f;
    out = {m_values[i] * scale, m_values[i + 1] * scale, m_values[i + 2] * scale};
}
