/*
 * Keeps the panes in a singly linked list and passes colour updates and drawing on to them.
 * DrawAll sets up the render state they share, so a pane has just its texture to set and its
 * world-space vertices to emit.
 */
#include "racing/vleffects/impacts/GlassManager.h"

#include "racing/vleffects/impacts/GlassPane.h"
#include "racing/vlgame/world/props/Banger.h"
#include "racing/zel/src/core/Random.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/memory/New.h"

namespace {
vlGlassManager* g_instance = nullptr;
}

vlGlassManager* vlGlassManager::Create()
{
    if (!g_instance)
        g_instance = new ("layerambients", 1) vlGlassManager;
    return g_instance;
}

vlGlassManager* vlGlassManager::GetInstance() { return g_instance; }

vlGlassPane* vlGlassManager::AddPane(const vlBanger& prop)
{
    if (!prop.glass)
        return nullptr;
    auto* pane = new ("glass", 1) vlGlassPane(prop);
    if (!pane)
        return nullptr;
    // Lit before it is linked in, so its first draw already has a colour.
    pane->UpdateColour();
    pane->next = m_panes;
    m_panes = pane;
    return pane;
}

vlGlassPane* vlGlassManager::FindPane(const vlBanger* prop) const
{
    for (vlGlassPane* pane = m_panes; pane; pane = pane->next)
        if (&pane->GetProp() == prop)
            return pane;
    return nullptr;
}

void vlGlassManager::UpdateColours()
{
    for (vlGlassPane* pane = m_panes; pane; pane = pane->next)
        pane->UpdateColour();
}

void vlGlassManager::DrawAll()
{
    const gfxRenderStateRecord saved = gfxState();
    gfxSetZFunc(D3DCMP_LESSEQUAL);
    gfxSetZWrite(true);
    gfxSetLighting(false);
    gfxSetFog(true);
    gfxSetAlphaRef(100);
    gfxSetAlphaFunc(D3DCMP_GREATEREQUAL);
    gfxSetBlendMode(0, 128);
    Matrix34 identity;
    identity.Identity();
    gfxSetWorldMatrix(identity);
    // A flat pane can be seen from both sides, so neither may be culled.
    gfxSetCullMode(D3DCULL_NONE);

    // The panes reseed the generator for every shard; the sequence goes on from one draw on.
    coreRand();
    const std::uint32_t state = coreRandState();
    for (vlGlassPane* pane = m_panes; pane; pane = pane->next)
        pane->Draw();
    coreSrand(state);

    gfxSetWorldMatrix(identity);
    gfxSetCullMode(saved.cullMode);
    gfxSetTextureCoordGen(0, 0, false, 0, 0);
    gfxSetZWrite(saved.zWrite);
    // ALWAYS comes back as it was; any other saved comparison becomes LESSEQUAL.
    gfxSetZFunc(saved.zFunc == D3DCMP_ALWAYS ? D3DCMP_ALWAYS : D3DCMP_LESSEQUAL);
    gfxSetAlphaRef(saved.alphaRef);
    gfxSetAlphaFunc(saved.alphaFunc);
}

// The manager must have come from Create, and the caller must not use it or its panes afterwards.
void vlGlassManager::DeleteAll()
{
    while (vlGlassPane* pane = m_panes) {
        // The head moves on before the delete, because `next` lives in the pane being freed.
        m_panes = pane->next;
        delete pane;
    }
    if (g_instance == this)
        g_instance = nullptr;
    delete this;
}

int vlGlassManager::PaneCount() const
{
    int count = 0;
    for (const vlGlassPane* pane = m_panes; pane; pane = pane->next)
        ++count;
    return count;
}
