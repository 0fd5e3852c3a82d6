/*
 * Keeps one cull list alive by counted references and wraps each drawing pass in its render
 * states. The first AddRef builds the list and the Release that brings the count to zero deletes
 * it, so GetInstance gives null outside that span. BeginPass copies the current state into m_saved
 * before changing anything, and EndPass writes the copy back. There is a single copy, so the two
 * go in pairs and never nest: a second BeginPass would overwrite what the first had saved.
 */
#include "racing/vlcar/model/CarModelTypeList.h"

#include "racing/vlcar/model/CarModelType.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/memory/New.h"

namespace {

struct SharedList {
    vlCarModelTypeList* list = nullptr;
    int                 references = 0;
} g_shared;

} // namespace

vlCarModelTypeList::vlCarModelTypeList() : vlCullList(kPriority, kPasses, kRange) {}

vlCarModelTypeList& vlCarModelTypeList::AddRef()
{
    if (!g_shared.list)
        g_shared.list = memNew vlCarModelTypeList;
    ++g_shared.references;
    return *g_shared.list;
}

void vlCarModelTypeList::Release()
{
    // With the count already at zero the call does nothing. With two references, the first call
    // leaves one and returns, and the second reaches zero and deletes.
    if (g_shared.references == 0 || --g_shared.references > 0)
        return;
    delete g_shared.list;
    g_shared.list = nullptr;
}

vlCarModelTypeList* vlCarModelTypeList::GetInstance() { return g_shared.list; }

std::unique_ptr<vlCarModelType> vlCarModelTypeList::CreateType(const char* folder, const char* car, bool damage,
                                                               bool high, bool onePiece)
{
    auto type = std::make_unique<vlCarModelType>();
    type->SetOwner(this);
    type->SetActive(true);
    type->Load(folder, car, damage, high, onePiece);
    return type;
}

void vlCarModelTypeList::BeginPass(int pass)
{
    m_saved = gfxState();
    switch (pass) {
    case kCarPassGlows:
        gfxSetBlendMode(gfxBlendAlpha, 128);
        gfxSetZFunc(D3DCMP_LESSEQUAL);
        gfxSetZWrite(true);
        break;
    case kCarPassShadows:
        gfxSetAlphaRef(0);
        gfxSetLighting(false);
        break;
    case kCarPassBody:
        gfxSetLighting(true);
        break;
    case kCarPassLights:
        gfxSetLighting(false);
        gfxSetBlendMode(gfxBlendAdd, 128);
        gfxSetAlphaBlend(true);
        gfxSetZFunc(D3DCMP_LESSEQUAL);
        gfxSetZWrite(false);
        break;
    default:
        break;
    }
    // Set for every pass; for pass 256, which has no case above, it is the only change.
    gfxSetCullMode(D3DCULL_NONE);
}

void vlCarModelTypeList::EndPass(int)
{
    gfxSetCullMode(m_saved.cullMode);
    gfxSetLighting(m_saved.lighting);
    gfxSetAlphaRef(m_saved.alphaRef);
    gfxSetBlendMode(m_saved.blendMode, m_saved.blendValue);
    gfxSetAlphaBlend(m_saved.alphaBlend);
    gfxSetZFunc(m_saved.zFunc);
    gfxSetZWrite(m_saved.zWrite);
}

void vlCarModelTypeList::DrawPass(int pass)
{
    BeginPass(pass);
    DrawAttached(pass);
    EndPass(pass);
}
