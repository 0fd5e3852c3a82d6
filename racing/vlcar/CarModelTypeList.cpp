/*
 * Keeps the one shared list of car model types and sets the render states around each of its
 * drawing passes. Users take the list with AddRef and give it back with Release; the first creates
 * it and the last deletes it. DrawPass runs BeginPass, the attached drawing and EndPass in that
 * order, and the values saved by the first are read by the last, so passes cannot be nested.
 */
#include "racing/vlcar/CarModelTypeList.h"

#include "racing/vlcar/CarModelType.h"
#include "racing/zel/src/gfx/RenderState.h"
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
    // The zero test keeps an extra Release from driving the count negative. With two users the
    // first Release leaves 1 and returns; the second reaches 0 and deletes.
    if (g_shared.references == 0 || --g_shared.references > 0)
        return;
    delete g_shared.list;
    g_shared.list = nullptr;
}

// Takes no reference: the result is null before the first AddRef and again after the last Release.
vlCarModelTypeList* vlCarModelTypeList::GetInstance() { return g_shared.list; }

// The caller owns the new type, which is given this list as its owner and made active before it
// loads.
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
    gfxRenderStateRecord& state = gfxState();
    switch (pass) {
    case kCarPassGlows:
        gfxSetBlendMode(gfxBlendAlpha, 128);
        gfxSetZFunc(D3DCMP_LESSEQUAL);
        gfxSetZWrite(true);
        // Read before the cull mode is switched off below the switch; later it would only give
        // D3DCULL_NONE.
        m_savedCull = state.cullMode;
        break;
    case kCarPassShadows:
        m_savedAlphaRef = state.alphaRef;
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
        m_savedCull = state.cullMode;
        break;
    default:
        break;
    }
    gfxSetCullMode(D3DCULL_NONE);
}

void vlCarModelTypeList::EndPass(int pass)
{
    switch (pass) {
    case kCarPassGlows:
        gfxSetCullMode(m_savedCull);
        break;
    case kCarPassShadows:
        gfxSetAlphaRef(m_savedAlphaRef);
        gfxSetLighting(false);
        break;
    case kCarPassBody:
        gfxSetLighting(false);
        break;
    case kCarPassLights:
        gfxSetBlendMode(gfxBlendAlpha, 128);
        gfxSetZWrite(true);
        gfxSetCullMode(m_savedCull);
        break;
    default:
        break;
    }
    gfxSetCullMode(D3DCULL_CW);
}

void vlCarModelTypeList::DrawPass(int pass)
{
    BeginPass(pass);
    DrawAttached(pass);
    EndPass(pass);
}
