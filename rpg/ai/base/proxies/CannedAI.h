#pragma once
// CCannedAI
//
// Runs a private copy of the AI that the canned object "Canned AI" holds, so one AI written once
// serves many parts, each with its own state. The copy ("Debug/AI Instance") is made on the
// first operation that reaches it and kept until the canned AI is deleted; while the canned
// object holds no AI, nothing is forwarded and the next operation looks again. Main thread only.

#include "rpg/ai/base/proxies/ProxyAI.h"

#include <cstdint>

class CCannedAI : public CProxyAI {
    DECLARE_CLASS_INFO(CCannedAI)

public:
    ~CCannedAI() override { DestroyOwnFields(); }

    CAIBase* GetProxiedAI() const override;

    std::uint32_t m_nCannedAI = 0;  // "Canned AI": an index in the canned-object list

private:
    mutable CAIBase* m_pInstance = nullptr;  // "Debug/AI Instance", owned
};
