/*
 * Holds the one game-state object and its request ring: posting appends behind the oldest entry,
 * and processing empties the ring.
 */
#include "racing/vlgame/GameState.h"

#include "racing/zel/src/memory/New.h"

namespace {
vlGameState* g_gameState = nullptr;
}

void vlGameState::Create() { g_gameState = new ("vlGameState", 1) vlGameState; }

void vlGameState::Destroy()
{
    delete g_gameState;
    g_gameState = nullptr;
}

vlGameState* vlGameState::GetInstance() { return g_gameState; }

void vlGameState::PostRequest(int request)
{
    // With ten queued, the index below would wrap round to m_head and overwrite the oldest
    // request.
    if (m_count == kRingSize)
        return;
    m_ring[(m_head + m_count) % kRingSize] = request;
    ++m_count;
}

void vlGameState::ProcessRequests()
{
    m_head = 0;
    m_count = 0;
}
