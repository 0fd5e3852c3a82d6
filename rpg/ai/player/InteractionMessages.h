#pragma once
// The messages of interacting and talking, each registered under its class name:
// - CAreYouTryingToInteractWithLayerPartMessage: a trigger asks a part that touches it whether
//   its character is trying to interact with the asked part (the answer starts as no);
// - CStopToTalkMessage: a conversation or a trade starts: both parties stop;
// - CDoneTalkingMessage: the conversation ended.
// The parts they name are borrowed for the message's delivery.

#include "rpg/core/shell/messages/Messages.h"

#include <cstdint>

class CLayerPart;

class CAreYouTryingToInteractWithLayerPartMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    explicit CAreYouTryingToInteractWithLayerPartMessage(CLayerPart* asked) : CMessage(TypeId()), m_pAsked(asked) {}

    CLayerPart*  m_pAsked;
    std::uint8_t m_bYes = 0;
};

class CStopToTalkMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    CStopToTalkMessage(CLayerPart* talker, CLayerPart* other) : CMessage(TypeId()), m_pTalker(talker), m_pOther(other) {}

    CLayerPart* m_pTalker;  // the non-player character
    CLayerPart* m_pOther;
};

class CDoneTalkingMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    CDoneTalkingMessage(CLayerPart* talker, CLayerPart* other) : CMessage(TypeId()), m_pTalker(talker), m_pOther(other) {}

    CLayerPart* m_pTalker;
    CLayerPart* m_pOther;
};
