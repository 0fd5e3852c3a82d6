#pragma once
// CLayerPartAI (least form)
//
// The base of the AIs attached to layer parts belongs to the AI subsystem. It is a CAIBase (the
// operations a part calls on its AIs); the drawing pass of a part also asks it for its overlay,
// which debugging AIs override, and a cut scene asks whether it keeps running while characters
// are paused, and objects that keep the AI (queued actions) subscribe to its notifications: it
// publishes "Delete" when it is destroyed. This least form offers that and nothing else; the AI
// subsystem completes this class.

#include "rpg/ai/base/AIBase.h"

class CFrameInterface;
class CLayerPart;
class CPublisher;

class CLayerPartAI : public CAIBase {
    DECLARE_CLASS_INFO(CLayerPartAI)
public:
    ~CLayerPartAI() override;

    // Draws the AI's overlay for the part into the frame being drawn; the base draws nothing.
    virtual void DrawOverlay(CLayerPart* part, CFrameInterface* frame);
    virtual bool RunsWhileCharactersPaused() const { return false; }

    // The AI's notifications: each subscription receives one call per event.
    void AddSubscriber(CObject* object);
    void RemoveSubscriber(CObject* object);  // one subscription of the object

private:
    CPublisher* m_pPublisher = nullptr;  // owned, made on the first subscription
};
