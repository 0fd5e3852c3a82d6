#pragma once
// CProxyAI
//
// Stands in a part's AI list for another AI and hands every operation on to it: the AI that
// GetProxiedAI answers. Without one each operation does nothing and gives the CAIBase answer, so
// a proxy then answers "Query AI Type" for its own class. Whether the proxy goes when its entity
// dies is the proxy's own answer (true), not the proxied AI's. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"

class CProxyAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CProxyAI)

public:
    ~CProxyAI() override { DestroyOwnFields(); }

    // The AI this proxy stands for, or null; the proxy keeps ownership.
    virtual CAIBase* GetProxiedAI() const = 0;

    void  OnAttached(CLayerPart* part) override;
    void  Begin(CLayerPart* part) override;
    void  Update(CLayerPart* part, float timeStep) override;
    void  PreUpdate(CLayerPart* part, float timeStep) override;
    void  MidUpdate(CLayerPart* part, float timeStep) override;
    void  DrawOnMap(CLayerPart* part, CFrameInterface* frame) override;
    void  UpdateSyncedData(CLayerPart* part) override;
    bool  HandleMessage(CLayerPart* part, CMessage* message) override;
    void  DrawDebug(CLayerPart* part, CFrameInterface* frame) override;
    bool  GetMaxHitPoints(CLayerPart* part, float& value) override;
    float FilterDamage(CLayerPart* part, float amount, std::uint32_t damageType) override;
    void  OnDamaged(CLayerPart* instigator, CLayerPart* part, float amount) override;
    void  OnMapChanged(CLayerPart* part, CLayer* map) override;
    bool  UpdatesDuringSequence() const override;
};
