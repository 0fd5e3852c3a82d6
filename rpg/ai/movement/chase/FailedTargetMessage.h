#pragma once
// CFailedTargetMessage: a pursue or investigate sub-AI cannot reach its target (or, with no part,
// an investigation gave up). Handed to the part's own message handling; the skeleton AI answers.

#include "rpg/core/shell/messages/Messages.h"

#include <cstdint>

class CLayerPart;

class CFailedTargetMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    explicit CFailedTargetMessage(CLayerPart* part) : CMessage(TypeId()), m_pPart(part) {}

    CLayerPart* m_pPart;  // borrowed: for the message's delivery; null when giving up
};
