#include "racing/zel/src/phcore/materials/Surface.h"

#include "racing/zel/src/parse/AsciiTokenizer.h"

namespace {

bool s_refCounting = false;

} // namespace

void phEnableRefCounting() { s_refCounting = true; }

bool phRefCountingEnabled() { return s_refCounting; }

phSurface::phSurface()
{
    m_kind = 2;
    SetFriction(1.0f);
    SetElasticity(0.5f);
}

void phSurface::CopyFrom(const phMaterialBase& other)
{
    phMaterial::CopyFrom(other);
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

void phSurface::LoadBody(datAsciiTokenizer& t)
{
    phMaterial::LoadBody(t);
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
