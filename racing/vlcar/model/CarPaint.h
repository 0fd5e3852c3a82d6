#pragma once
// The paint variants of one car model type: the textures of its body and panel models that
// come in variants "<name>-a" to "<name>-e" (at most 8 such textures, their variants read up to
// the first one missing), and which variant each shows. A texture's name is taken without a
// "^" and what follows, and without a trailing dash and letter, so a model may name any of the
// variants. It holds one reference to every texture it keeps. Main thread only.

#include <string>

class gfxModel;
class gfxTexture;

class vlCarPaint {
public:
    static constexpr int kMaxTextures = 8, kMaxVariants = 5;

    vlCarPaint() = default;
    ~vlCarPaint();
    vlCarPaint(const vlCarPaint&) = delete;
    vlCarPaint& operator=(const vlCarPaint&) = delete;

    // Registers the painted textures of the model not yet registered.
    void Register(const gfxModel* model);
    int  TextureCount() const { return m_count; }
    // The variants of the texture registered last; 0 without any.
    int  VariantCount() const { return m_variants; }
    const std::string& Name(int texture) const { return m_textures[texture].name; }

    // Variant 0 is each texture's own; 1 on its variants "-a" onward. A texture without the
    // variant shows its own.
    void Select(int variant);
    // The selected textures into the model's shaders that show a registered texture.
    void WriteInto(gfxModel* model) const;

private:
    struct Painted {
        std::string name;
        gfxTexture* own = nullptr;
        gfxTexture* variants[kMaxVariants] = {};
        int         count = 0;
        gfxTexture* current = nullptr;   // own or one of the variants
    };
    // The registration showing `texture` as its own or a variant; -1 for none.
    int Find(const gfxTexture* texture) const;

    Painted m_textures[kMaxTextures];
    int     m_count = 0;
    int     m_variants = 0;
};
