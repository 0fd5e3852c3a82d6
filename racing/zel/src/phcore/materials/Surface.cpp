/*
 * Adds the ground fields to the copying, text and stored forms of a material, each step running
 * the phMaterial part first. The stream record is not extended, so the ground fields do not travel
 * through LoadBinary and SaveBinary. It also holds the program-wide switch for reference counting.
 */
#include "racing/zel/src/phcore/materials/Surface.h"

#include <cmath>
#include <initializer_list>

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

namespace {

bool s_refCounting = false;

} // namespace

void phEnableRefCounting() { s_refCounting = true; }

bool phRefCountingEnabled() { return s_refCounting; }

phSurface::phSurface()
{
    // The parent constructors have already set kind 1, the name "default" and their own contact
    // values; these lines replace all but the name.
    m_kind = 2;
    SetFriction(1.0f);
    SetElasticity(0.5f);
}

void phSurface::CopyFrom(const phMaterialBase& other)
{
    phMaterial::CopyFrom(other);
    // Below kind 2 the other object has no ground fields to cast to, so this surface keeps its
    // own.
    if (other.Kind() < 2)
        return;
    const auto& surface = static_cast<const phSurface&>(other);
    drag = surface.drag;
    width = surface.width;
    height = surface.height;
    depth = surface.depth;
    for (int channel = 0; channel < 2; ++channel) {
        ptxIndex[channel] = surface.ptxIndex[channel];
        ptxThreshold[channel] = surface.ptxThreshold[channel];
    }
    sndFx = surface.sndFx;
}

// The ground fields start at 52. The indices lie at 68 and 70, the thresholds at 72 and 76, and
// sndFx at 80; with the two reserved bytes that makes 84.
bool phSurface::ReadStored(const std::uint8_t* record, std::uint32_t size)
{
    constexpr std::uint32_t kStoredSize = 84;
    if (size < kStoredSize || !phMaterial::ReadStored(record, size))
        return false;
    drag = coreLoadF32(record + 52);
    width = coreLoadF32(record + 56);
    height = coreLoadF32(record + 60);
    depth = coreLoadF32(record + 64);
    for (int channel = 0; channel < 2; ++channel) {
        ptxIndex[channel] = coreLoadS16(record + 68 + 2 * channel);
        ptxThreshold[channel] = coreLoadF32(record + 72 + 4 * channel);
    }
    sndFx = coreLoadS16(record + 80);
    // The check comes after the fields are assigned, so a refused record leaves them changed and
    // the object should be dropped, as KeepStored does.
    for (const float value : {drag, width, height, depth, ptxThreshold[0], ptxThreshold[1]})
        if (!std::isfinite(value))
            return false;
    return true;
}

void phSurface::LoadBody(datAsciiTokenizer& t)
{
    phMaterial::LoadBody(t);
    // If the parent stopped at the brace, it is still unread and ends this reader too. An entry
    // that ends after depth likewise leaves at the next check with its particle and sound fields
    // untouched.
    if (t.CheckToken("}", false))
        return;
    drag = t.MatchFloat("drag:");
    width = t.MatchFloat("width:");
    height = t.MatchFloat("height:");
    depth = t.MatchFloat("depth:");
    if (t.CheckToken("}", false))
        return;
    t.MatchToken("ptxindex:");
    for (std::int16_t& index : ptxIndex)
        index = static_cast<std::int16_t>(t.GetInt());
    t.MatchToken("ptxthreshold:");
    for (float& threshold : ptxThreshold)
        threshold = t.GetFloat();
    if (t.CheckToken("}", false))
        return;
    sndFx = static_cast<std::int16_t>(t.MatchInt("SndFx:"));
}

// Every group is written, in the order LoadBody matches the keys, so a saved entry never stops
// between groups.
void phSurface::SaveBody(datAsciiTokenizer& t) const
{
    phMaterial::SaveBody(t);
    const struct {
        const char* key;
        float value;
    } shape[] = {{"\tdrag: ", drag}, {"\twidth: ", width}, {"\theight: ", height}, {"\tdepth: ", depth}};
    for (const auto& line : shape) {
        t.PutString(line.key, 0);
        t.PutFloat(line.value);
        t.PutString("\n", 0);
    }
    t.PutString("\tptxindex: ", 0);
    t.PutInt(ptxIndex[0]);
    t.PutString(" ", 0);
    t.PutInt(ptxIndex[1]);
    t.PutString("\n", 0);
    t.PutString("\tptxthreshold: ", 0);
    t.PutFloat(ptxThreshold[0]);
    t.PutString(" ", 0);
    t.PutFloat(ptxThreshold[1]);
    t.PutString("\n", 0);
    t.PutString("\tSndFx: ", 0);
    t.PutInt(sndFx);
    t.PutString("\n", 0);
}
