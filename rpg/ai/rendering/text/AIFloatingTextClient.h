#pragma once
// CAIFloatingTextServer, CAIFloatingTextClient
//
// In a network game a part with floating text carries CAIFloatingTextServer instead of the stack.
// Whenever the part writes its state for the clients, the server AI keeps a CAIFloatingTextClient
// among the part's synced-to-client data, telling whose character the part is; every machine's
// copy owns the stack (a clone of "AIFloatingTextOptions") that the remote call fills, and draws
// it with the part, updating it by 1/30 s per draw. Neither AI goes when the character dies.
// Main thread only.

#include "rpg/ai/base/AIBase.h"
#include "rpg/ai/base/ClientRenderAI.h"

#include <cstdint>

class CAIFloatingText;

class CAIFloatingTextServer : public CAIBase {
    DECLARE_CLASS_INFO(CAIFloatingTextServer)

public:
    ~CAIFloatingTextServer() override { DestroyOwnFields(); }

    void UpdateSyncedData(CLayerPart* part) override;
    bool RemoveWhenOwnerDies() const override { return false; }
};

class CAIFloatingTextClient : public CClientRenderAI {
    DECLARE_CLASS_INFO(CAIFloatingTextClient)

public:
    CAIFloatingTextClient();
    ~CAIFloatingTextClient() override;
    CAIFloatingTextClient(const CAIFloatingTextClient&) = delete;
    CAIFloatingTextClient& operator=(const CAIFloatingTextClient&) = delete;

    // Draws the stack in the player's colour, then updates it by 1/30 s.
    void Render(const SClientRenderContext& context) override;

    CAIFloatingText& GetStack() { return *m_pStack; }

    std::int32_t m_nPlayerIndex = -1;  // "Player Index"

private:
    CAIFloatingText* m_pStack;  // owned
};
