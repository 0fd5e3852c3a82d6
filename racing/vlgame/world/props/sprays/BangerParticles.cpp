/*
 * Keeps the buffer's id and not its address, resolving it on each use. SetSheet may come before or
 * after the buffer is made, since Get applies the stored sheet; Remove resets both.
 */
#include "racing/vlgame/world/props/sprays/BangerParticles.h"

#include "racing/zel/src/particles/PtxBuffer.h"

namespace {

vlSwPtxManager::SystemId g_buffer = 0;
const gfxTexture*        g_sheet = nullptr;

} // namespace

// The id names the buffer made below, or nothing: ids are never handed out twice.
swPtxBuffer* vlBangerParticles::Find() { return static_cast<swPtxBuffer*>(vlSwPtxManager::ResolveEmitter(g_buffer)); }

swPtxBuffer* vlBangerParticles::Get()
{
    if (swPtxBuffer* buffer = Find())
        return buffer;
    vlSwPtxManager* manager = vlSwPtxManager::GetInstance();
    if (!manager)
        return nullptr;
    auto* buffer = new swPtxBuffer(kCapacity);
    buffer->SetTexture(g_sheet);
    buffer->SetFrameTable(kFrameTable);
    g_buffer = manager->AddEmitter(buffer);
    // Resolving the new id, instead of returning the local pointer, gives null when the manager
    // did not list the buffer.
    return Find();
}

void vlBangerParticles::SetSheet(const gfxTexture* texture)
{
    g_sheet = texture;
    if (swPtxBuffer* buffer = Find())
        buffer->SetTexture(texture);
}

void vlBangerParticles::Remove()
{
    vlSwPtxManager::RemoveSystem(g_buffer);
    g_buffer = 0;
    g_sheet = nullptr;
}
