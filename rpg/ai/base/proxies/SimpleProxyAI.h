#pragma once
// CSimpleProxyAI
//
// A proxy that owns the AI it stands for, its "AI" field. After each forwarded update an AI that
// marked itself for deletion is deleted and the field cleared: the held AI is not in the part's
// list, so the part would never delete it. Main thread only.

#include "rpg/ai/base/proxies/ProxyAI.h"

class CSimpleProxyAI : public CProxyAI {
    DECLARE_CLASS_INFO(CSimpleProxyAI)

public:
    ~CSimpleProxyAI() override { DestroyOwnFields(); }

    CAIBase* GetProxiedAI() const override { return m_pAI; }
    void     Update(CLayerPart* part, float timeStep) override;

    // Takes the AI; the one held before is deleted.
    void SetAI(CAIBase* ai);

protected:
    CAIBase* m_pAI = nullptr;  // "AI", owned
};
