/*
 * Swaps the textures of car models between paint variants. Register fills a table from a model's
 * shaders, Select marks one texture in each entry as current, and WriteInto puts the current ones
 * into a model's shaders, so a selection shows only after WriteInto has run for that model.
 */
#include "racing/vlcar/model/CarPaint.h"

#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/model/ShaderRecord.h"
#include "racing/zel/src/gfx/texture/Texture.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kNameSize = 64;

// The name the variants are formed from: without a "^" and what follows, and without a
// trailing dash and letter.
void BaseName(char (&out)[kNameSize], const char* name)
{
    std::snprintf(out, sizeof out, "%s", name);
    // The caret goes first, so that a dash and letter before it become the ending: "body-a^x"
    // turns into "body-a", then "body". "body-12" keeps its ending.
    if (char* caret = std::strchr(out, '^'))
        *caret = '\0';
    const std::size_t length = std::strlen(out);
    if (length >= 2 && out[length - 2] == '-' && std::isalpha(static_cast<unsigned char>(out[length - 1])))
        out[length - 2] = '\0';
}

} // namespace

vlCarPaint::~vlCarPaint()
{
    for (Painted& painted : m_textures) {
        gfxReleaseTexture(painted.own);
        for (gfxTexture* variant : painted.variants)
            gfxReleaseTexture(variant);
    }
}

// Variants match too, since a shader shows one after WriteInto and must still be found for the
// next change.
int vlCarPaint::Find(const gfxTexture* texture) const
{
    for (int i = 0; i < m_count; ++i) {
        const Painted& painted = m_textures[i];
        if (painted.own == texture)
            return i;
        for (int v = 0; v < painted.count; ++v)
            if (painted.variants[v] == texture)
                return i;
    }
    return -1;
}

void vlCarPaint::Register(const gfxModel* model)
{
    for (int s = 0; model && model->shaders && s < model->packetListCount; ++s) {
        const gfxShader* shader = model->shaders[s];
        gfxTexture*      texture = shader ? shader->texture0 : nullptr;
        if (!texture || !texture->name || m_count == kMaxTextures)
            continue;
        char base[kNameSize];
        BaseName(base, texture->name);
        bool known = false;
        for (int i = 0; i < m_count && !known; ++i)
            known = m_textures[i].name == base;
        if (known)
            continue;
        Painted& painted = m_textures[m_count];
        for (painted.count = 0; painted.count < kMaxVariants; ++painted.count) {
            char name[kNameSize + 2];
            // Count 0 gives "-a", 4 gives "-e"; the two extra bytes hold the suffix after a base
            // of 63 characters.
            std::snprintf(name, sizeof name, "%s-%c", base, 'a' + painted.count);
            painted.variants[painted.count] = gfxGetTexture(name, true, true);
            if (!painted.variants[painted.count])
                break;
        }
        // Without variants the slot is not counted, and the next texture reuses it.
        if (painted.count == 0)
            continue;
        // The table's own reference, apart from the shader's, which WriteInto releases when it
        // swaps the texture out.
        ++texture->refCount;
        painted.own = painted.current = texture;
        painted.name = base;
        m_variants = painted.count;
        ++m_count;
    }
}

void vlCarPaint::Select(int variant)
{
    for (int i = 0; i < m_count; ++i) {
        Painted& painted = m_textures[i];
        // With two variants, 2 picks index 1 ("-b"), while 3 falls back to the texture's own.
        painted.current = variant >= 1 && variant <= painted.count ? painted.variants[variant - 1] : painted.own;
    }
}

void vlCarPaint::WriteInto(gfxModel* model) const
{
    for (int s = 0; model && model->shaders && s < model->packetListCount; ++s) {
        gfxShader* shader = model->shaders[s];
        const int  painted = shader && shader->texture0 ? Find(shader->texture0) : -1;
        if (painted < 0 || shader->texture0 == m_textures[painted].current)
            continue;
        gfxTexture* chosen = m_textures[painted].current;
        // The shader's reference moves from the old texture to the chosen one.
        ++chosen->refCount;
        gfxReleaseTexture(shader->texture0);
        shader->texture0 = chosen;
    }
}
