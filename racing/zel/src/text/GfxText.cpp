/*
 * Forwards text rendering calls through one table pointer, which starts at a built-in table that
 * records calls instead of drawing. The recording functions share a single global record: setting
 * a texture, a texture operation or filters changes its current state, and each quad draw copies
 * the bound texture and operation along with its data. State must therefore be set before the draw
 * it belongs to. Textures live in a separate list, where a reference count decides whether a
 * record can be shared again.
 */
#include "racing/zel/src/text/GfxText.h"

#include <algorithm>
#include <memory>

namespace {

gfxRecording g_recording;
struct RecordedTexture {
    gfxTexture  texture;
    std::string name;
};
// Held by pointer so that texture addresses already handed out stay valid when the vector grows.
std::vector<std::unique_ptr<RecordedTexture>> g_textures;
std::string g_previousFolder;

gfxTexture* RecGetTexture(const char* name, int, int) {
    const std::string full = g_recording.folder + "/" + name;
    g_recording.requested.push_back(full);
    // Entries in missing must carry the folder too, as in "textures/name", because the full name
    // is compared.
    if (std::find(g_recording.missing.begin(), g_recording.missing.end(), full) != g_recording.missing.end())
        return nullptr;
    for (auto& t : g_textures)
        if (t->name == full && t->texture.refCount > 0) {
            ++t->texture.refCount;
            return &t->texture;
        }
    g_textures.push_back(std::make_unique<RecordedTexture>());
    g_textures.back()->name = full;
    g_textures.back()->texture.width = g_textures.back()->texture.height = 256;
    ++g_recording.liveTextures;
    return &g_textures.back()->texture;
}

void RecReleaseTexture(gfxTexture* texture) {
    // Only the live count drops here. The record stays in the list until the reset, so recorded
    // draws can still point to it.
    if (texture && --texture->refCount == 0)
        --g_recording.liveTextures;
}

const char* RecSetTextureFolder(const char* folder) {
    g_previousFolder = g_recording.folder;
    g_recording.folder = folder ? folder : "";
    return g_previousFolder.c_str();
}

void RecSetTexture(gfxTexture* texture) { g_recording.bound = texture; }
void RecSetTextureOp(int, std::uint32_t operation) { g_recording.textureOp = operation; }

void RecSetSamplerFilters(int mag, int min, int mip) {
    for (auto [cached, value] : {std::pair{&g_recording.mag, mag}, {&g_recording.min, min}, {&g_recording.mip, mip}})
        if (*cached != value) {
            *cached = value;
            ++g_recording.samplerChanges;
        }
}

void RecDrawTextQuads(const float origin[4], const std::int16_t* quads, const std::uint8_t* texels, int count,
                      std::uint32_t colour, bool bilinear) {
    // The arrays are copied because txtFontTex::Draw passes stack buffers that it refills for the
    // next batch.
    gfxRecordedQuads r{g_recording.bound, {origin[0], origin[1], origin[2], origin[3]},
                       std::vector<std::int16_t>(quads, quads + 4 * count),
                       std::vector<std::uint8_t>(texels, texels + 4 * count), colour, bilinear, g_recording.textureOp};
    g_recording.draws.push_back(std::move(r));
}

void RecProjectPoint(float out[4], const float p[4]) {
    // The point is a row vector, so translation sits in elements 12 to 14. The default identity
    // matrix gives a reciprocal of 1, which DrawAt3D rejects; a test of it needs another matrix.
    const float* m = g_recording.projectMatrix;
    float v[4];
    for (int j = 0; j < 4; ++j)
        v[j] = p[0] * m[j] + p[1] * m[4 + j] + p[2] * m[8 + j] + p[3] * m[12 + j];
    const float rw = 1.0f / v[3];
    out[0] = v[0] * rw;
    out[1] = v[1] * rw;
    out[2] = v[2] * rw;
    out[3] = rw;
}

void RecSetAlphaBlend(bool on) { g_recording.alphaBlend = on; }
void RecSetBlendMode(int preset, int value) {
    g_recording.blendPreset = preset;
    g_recording.blendValue = value;
}
void RecSetColorWrite(bool, bool) {}
void RecGetScreenSize(int* width, int* height) {
    *width = g_recording.screenWidth;
    *height = g_recording.screenHeight;
}

void RecAtShutdown(void (*fn)()) {
    if (std::find(g_recording.atShutdown.begin(), g_recording.atShutdown.end(), fn) == g_recording.atShutdown.end())
        g_recording.atShutdown.push_back(fn);
}

const gfxTextServices kRecording = {RecGetTexture,    RecReleaseTexture, RecSetTextureFolder, RecSetTexture,
                                    RecSetTextureOp,  RecSetSamplerFilters, RecDrawTextQuads, RecProjectPoint,
                                    RecSetAlphaBlend, RecSetBlendMode,   RecSetColorWrite,    RecGetScreenSize,
                                    RecAtShutdown};
const gfxTextServices* g_services = &kRecording;

} // namespace

const gfxTextServices& gfxText() { return *g_services; }
// Only the pointer is kept, so an installed table must stay alive until it is replaced.
void gfxSetTextServices(const gfxTextServices* services) { g_services = services ? services : &kRecording; }
gfxRecording& gfxRecorded() { return g_recording; }

void gfxSetTextureOp(int stage, std::uint32_t operation) { g_services->SetTextureOp(stage, operation); }
void gfxDrawTextQuads(const float origin[4], const std::int16_t* quads, const std::uint8_t* texels, int count,
                      std::uint32_t colour, bool bilinear) {
    g_services->DrawTextQuads(origin, quads, texels, count, colour, bilinear);
}
void gfxProjectPoint(float out[4], const float point[4]) { g_services->ProjectPoint(out, point); }

void gfxRecordingReset() {
    const std::vector<void (*)()> keep = g_recording.atShutdown;  // registrations outlive a reset
    g_recording = gfxRecording{};
    g_recording.atShutdown = keep;
    // Destroys every recorded texture, even those with references left, so pointers obtained
    // before a reset must not be used after it.
    g_textures.clear();
}
