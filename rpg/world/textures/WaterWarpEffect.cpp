/*
 * Ripples a square texture by copying each pixel from a place shifted by the sum of two moving
 * cosine waves per direction. Each wave keeps a table of whole-pixel shifts, rebuilt when one of
 * its settings is set, and turns the time into a phase, a starting index into that table. A warp
 * call checks both frames, works out the shifts of all rows and columns once, then copies with
 * source coordinates that wrap at the edges. Source and destination must be different frames,
 * since pixels are read after others have been written.
 */
#include "rpg/world/textures/WaterWarpEffect.h"

#include "rpg/core/properties/PropertySetter.h"
#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/FrameInterface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr std::uint32_t kSize = CWaterWaveFormData::kTableSize;
// Masking wraps a coordinate only while kSize is a power of two.
constexpr std::uint32_t kMask = kSize - 1;

bool IsWarpFrame(const CFrame* frame, std::uint32_t bitsPerPixel)
{
    // The pitch counts pixels, not bytes. Run-length data is refused because the copier computes a
    // pixel's address straight from x and y.
    return frame && frame->GetPixels() && frame->GetWidth() == kSize && frame->GetHeight() == kSize &&
           frame->GetBitsPerPixel() == bitsPerPixel && (frame->GetFormatFlags() & FrameRunLengthBits) == 0 &&
           frame->GetPitch() >= kSize;
}

// A pixel copier over two frames of one depth. It takes each frame's pixels and pitch once: the
// passes touch every pixel, and asking the frames (virtual calls, which every store through the
// pixels would otherwise make the compiler repeat) would cost more than the copy itself. Passes
// take it by value, so its fields stay in registers.
template <typename Pixel>
struct SPixels {
    const std::uint8_t* source;
    std::size_t         sourcePitch;
    std::uint8_t*       destination;
    std::size_t         destinationPitch;

    SPixels(const CFrame* from, CFrame* to)
        : source(from->GetPixels()), sourcePitch(from->GetPitch()), destination(to->GetPixels()),
          destinationPitch(to->GetPitch())
    {
    }
    Pixel Get(std::uint32_t x, std::uint32_t y) const
    {
        Pixel value;
        // Coordinates wrap, which also handles negative shifts: 1 + (-3) as an unsigned number,
        // masked, gives kSize - 2. Copying with memcpy avoids the alignment and aliasing rules of
        // a pointer cast.
        std::memcpy(&value, source + (std::size_t{y & kMask} * sourcePitch + (x & kMask)) * sizeof(Pixel), sizeof(Pixel));
        return value;
    }
    // Unlike Get it does not wrap: x and y must be below kSize.
    void Put(std::uint32_t x, std::uint32_t y, Pixel value) const
    {
        std::memcpy(destination + (std::size_t{y} * destinationPitch + x) * sizeof(Pixel), &value, sizeof(Pixel));
    }
};

}  // namespace

IMPLEMENT_CLASS_INFO(CWaterWaveFormData, CObject, 1.0f)

void CWaterWaveFormData::RegisterProperties(CClassInfo& info)
{
    using C = CWaterWaveFormData;
    info.AddProperty(new CEnumProperty("Num Waves", MemberOffset(&C::m_nNumWaves), 4, 1, 4, &SetterOf<&C::SetNumWaves>, 0, 16));
    info.AddProperty(new CFloatProperty("Amplitude", MemberOffset(&C::m_fAmplitude), 4, 1, 2.0f, &SetterOf<&C::SetAmplitude>,
                                        0.0f, 30.0f, 0.1f));
    info.AddProperty(new CFloatProperty("Pixels Per Second", MemberOffset(&C::m_fPixelsPerSecond), 4, 1, 15.0f,
                                        &SetterOf<&C::SetPixelsPerSecond>, -100.0f, 100.0f, 1.0f));
}

CWaterWaveFormData::CWaterWaveFormData() { BuildTable(); }

void CWaterWaveFormData::SetNumWaves(std::uint32_t waves)
{
    m_nNumWaves = waves;
    BuildTable();
}

void CWaterWaveFormData::SetAmplitude(float amplitude)
{
    m_fAmplitude = amplitude;
    BuildTable();
}

void CWaterWaveFormData::SetPixelsPerSecond(float speed)
{
    m_fPixelsPerSecond = speed;
    BuildTable();
}

// Sets all three values and builds the table once, where the single setters would build it three
// times.
void CWaterWaveFormData::Set(std::uint32_t waves, float amplitude, float speed)
{
    m_nNumWaves = waves;
    m_fAmplitude = amplitude;
    m_fPixelsPerSecond = speed;
    BuildTable();
}

void CWaterWaveFormData::BuildTable()
{
    const float step = static_cast<float>(2.0 * 3.14159265358979323846 / 256.0);
    // Amplitudes are bounded by the property's range when read; code may set others, which must
    // still give a table of sane shifts.
    const float amplitude = std::isfinite(m_fAmplitude) ? std::clamp(m_fAmplitude, -1e6f, 1e6f) : 0.0f;
    for (std::uint32_t i = 0; i < kSize; ++i) {
        // Doubling the step of 1/256 turn makes m_nNumWaves whole periods fit 128 entries. With 2
        // waves and amplitude 3.07, entry 0 is 3, entry 16 is 0 and entry 32 is -3.
        const long double angle = static_cast<long double>(i) * m_nNumWaves * 2 * step;
        const float shift = static_cast<float>(std::cos(angle)) * amplitude;
        m_Table[i] = static_cast<std::int32_t>(std::nearbyint(shift));
    }
}

std::uint32_t CWaterWaveFormData::GetPhase(double seconds) const
{
    const float position = static_cast<float>(seconds * m_fPixelsPerSecond);
    if (!std::isfinite(position)) return 0;
    const double rounded = std::nearbyint(static_cast<double>(position));
    // The waves repeat after 128 entries, so taking the remainder loses nothing and keeps the
    // integer conversion in range however long the time runs. A negative speed works through the
    // mask: -37 becomes 91 with a mask of 127.
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(std::fmod(rounded, 128.0)) & kMask);
}

IMPLEMENT_CLASS_INFO(CWaterWarpEffect, CObject, 1.0f)

void CWaterWarpEffect::RegisterProperties(CClassInfo& info)
{
    using C = CWaterWarpEffect;
    CClassInfo* wave = CWaterWaveFormData::GetStaticClassInfo();
    info.AddProperty(new CAliasProperty("V1 Wave", MemberOffset(&C::m_V1), sizeof(CWaterWaveFormData), 1, wave, "Amplitude"));
    info.AddProperty(new CAliasProperty("V2 Wave", MemberOffset(&C::m_V2), sizeof(CWaterWaveFormData), 1, wave, "Amplitude"));
    info.AddProperty(new CAliasProperty("H1 Wave", MemberOffset(&C::m_H1), sizeof(CWaterWaveFormData), 1, wave, "Amplitude"));
    info.AddProperty(new CAliasProperty("H2 Wave", MemberOffset(&C::m_H2), sizeof(CWaterWaveFormData), 1, wave, "Amplitude"));
    info.AddProperty(new CBoolProperty("Show Grid", MemberOffset(&C::m_bShowGrid), 1, 1, false, nullptr));
}

CWaterWarpEffect::CWaterWarpEffect()
{
    // Each direction mixes a long wave with a shorter, weaker one running the other way. The
    // rounded peaks are 3 and 1, so with these settings no pixel is fetched from more than 4 away
    // in either direction.
    m_V1.Set(2, 3.07f, 19.13f);
    m_V2.Set(6, 1.33f, -37.0f);
    m_H1.Set(2, 3.05f, 15.27f);
    m_H2.Set(6, 1.1f, -29.33f);
}

struct CWaterWarpEffect::SShifts {
    std::int32_t row[kSize];     // H(y): sideways shift of row y
    std::int32_t column[kSize];  // V(x): vertical shift of column x
};

CWaterWarpEffect::SShifts CWaterWarpEffect::Shifts(double seconds) const
{
    SShifts shifts;
    // One phase per wave serves the whole frame. Phase plus i can reach 2 * kSize - 2, so
    // GetOffset has to take indexes beyond one table length.
    const std::uint32_t h1 = m_H1.GetPhase(seconds), h2 = m_H2.GetPhase(seconds);
    const std::uint32_t v1 = m_V1.GetPhase(seconds), v2 = m_V2.GetPhase(seconds);
    for (std::uint32_t i = 0; i < kSize; ++i) {
        shifts.row[i] = m_H2.GetOffset(h2 + i) + m_H1.GetOffset(h1 + i);
        shifts.column[i] = m_V2.GetOffset(v2 + i) + m_V1.GetOffset(v1 + i);
    }
    return shifts;
}

void CWaterWarpEffect::WarpHorizontal(CFrame* destination, const CFrame* source, double seconds) const
{
    // A frame of the wrong size, depth or format ends the call with the destination unchanged.
    if (!IsWarpFrame(destination, 16) || !IsWarpFrame(source, 16)) return;
    const SShifts shifts = Shifts(seconds);
    const SPixels<std::uint16_t> pixels(source, destination);
    for (std::uint32_t y = 0; y < kSize; ++y)
        for (std::uint32_t x = 0; x < kSize; ++x) pixels.Put(x, y, pixels.Get(x + static_cast<std::uint32_t>(shifts.row[y]), y));
}

void CWaterWarpEffect::WarpVertical(CFrame* destination, const CFrame* source, double seconds) const
{
    if (!IsWarpFrame(destination, 16) || !IsWarpFrame(source, 16)) return;
    const SShifts shifts = Shifts(seconds);
    const SPixels<std::uint16_t> pixels(source, destination);
    for (std::uint32_t x = 0; x < kSize; ++x)
        for (std::uint32_t y = 0; y < kSize; ++y) pixels.Put(x, y, pixels.Get(x, y + static_cast<std::uint32_t>(shifts.column[x])));
}

namespace {

template <typename Pixel, typename Shifts>
void HorizontalThenVertical(const SPixels<Pixel> pixels, const Shifts& shifts)
{
    for (std::uint32_t y = 0; y < kSize; ++y)
        for (std::uint32_t x = 0; x < kSize; ++x) {
            // Masked here because xs also indexes shifts.column, which has kSize entries. The
            // vertical shift is that of column xs, not x: with a row shift of 3 and column[13] =
            // -2, pixel (10, 20) comes from (13, 18).
            const std::uint32_t xs = (x + static_cast<std::uint32_t>(shifts.row[y])) & kMask;
            pixels.Put(x, y, pixels.Get(xs, y + static_cast<std::uint32_t>(shifts.column[xs])));
        }
}

}  // namespace

void CWaterWarpEffect::WarpHorizontalThenVertical(CFrame* destination, const CFrame* source, double seconds) const
{
    // A null destination gives 0 bits and fails the test below; the source must have the
    // destination's depth, 8 or 16.
    const std::uint32_t bits = destination ? destination->GetBitsPerPixel() : 0;
    if ((bits != 8 && bits != 16) || !IsWarpFrame(destination, bits) || !IsWarpFrame(source, bits)) return;
    const SShifts shifts = Shifts(seconds);
    if (bits == 16)
        HorizontalThenVertical(SPixels<std::uint16_t>(source, destination), shifts);
    else
        HorizontalThenVertical(SPixels<std::uint8_t>(source, destination), shifts);
}

void CWaterWarpEffect::WarpVerticalThenHorizontal(CFrame* destination, const CFrame* source, double seconds) const
{
    if (!IsWarpFrame(destination, 16) || !IsWarpFrame(source, 16)) return;
    const SShifts shifts = Shifts(seconds);
    const SPixels<std::uint16_t> pixels(source, destination);
    for (std::uint32_t x = 0; x < kSize; ++x)
        for (std::uint32_t y = 0; y < kSize; ++y) {
            // Here the column shift is applied first and the row shift is looked up at the shifted
            // ys, so the result can differ from the other order wherever neighbouring shifts
            // differ.
            const std::uint32_t ys = (y + static_cast<std::uint32_t>(shifts.column[x])) & kMask;
            pixels.Put(x, y, pixels.Get(x + static_cast<std::uint32_t>(shifts.row[ys]), ys));
        }
}
