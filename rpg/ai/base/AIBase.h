#pragma once
// CAIBase and the AI messages (least form)
//
// AIs belong to the AI subsystem. The world's layer parts need only the operations they call on
// an attached AI, in this order: attached, begin, update, the two per-step passes, the pass from
// the part, the pre-update hook, message handling and debug drawing; the "Marked For Deletion"
// flag; and the dynamic property "SubAI" that chains AIs read from a map file. This least form
// offers that (every operation does nothing) and the messages the part sends. The AI subsystem
// completes these classes; CLayerPartAI (LayerPartAI.h) derives from it.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/shell/Messages.h"

#include <cstdint>

class CLayerPart;
class CFrameInterface;
class CProperty;

class CAIBase : public CObject {
    DECLARE_CLASS_INFO(CAIBase)

public:
    ~CAIBase() override { DestroyOwnFields(); }

    virtual void OnAttached(CLayerPart* part);
    virtual void Begin(CLayerPart* part);
    virtual void Update(CLayerPart* part, float timeStep);
    virtual void RunPassOne(CLayerPart* part, float timeStep);
    virtual void RunPassTwo(CLayerPart* part, float timeStep);
    virtual void RunPassFromPart(CLayerPart* part, void* argument);
    virtual void PreUpdate(CLayerPart* part);
    virtual bool HandleMessage(CLayerPart* part, CMessage* message);  // true when handled
    virtual void DrawDebug(CLayerPart* part, CFrameInterface* frame);

    bool IsMarkedForDeletion() const { return m_bMarkedForDeletion != 0; }
    void MarkForDeletion() { m_bMarkedForDeletion = 1; }

    // The dynamic property "SubAI": the next AI of a chain read from a file.
    static const CProperty& SubAIProperty();

    std::uint8_t m_bMarkedForDeletion = 0;  // "Marked For Deletion"
};

// Sent to a part when its target changes.
class CTargetChangedMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    CTargetChangedMessage() : CMessage(TypeId()) {}
};

// Told to an AI that stops running: its part is deactivated or the AI is being deleted.
class CAIBeingDeactivatedMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    CAIBeingDeactivatedMessage() : CMessage(TypeId()) {}
};

// Asks an AI whether it is of a class; an AI that is answers with itself and a payload of 1.
class CQueryAITypeMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    explicit CQueryAITypeMessage(const CClassInfo* classInfo) : CMessage(TypeId()), m_pClass(classInfo) {}

    const CClassInfo* m_pClass;
    CAIBase*          m_pResult = nullptr;
};
