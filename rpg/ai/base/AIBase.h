#pragma once
// CAIBase and the messages AIs exchange through their part
//
// Every AI is a reflected object derived from CAIBase. It keeps no pointer to the part it works
// for: every operation receives the part, so one AI object may serve any part (a model's shared
// AIs serve every entity of the model). A part calls, in this order: attached, begin, update,
// the first and second per-step passes, the drawing on the map, the hook before
// the part's state is written for clients, message handling and debug drawing. AIs report to
// whoever waits for them only through messages to their part ("AI Done").
//
// "Marked For Deletion" asks the part to remove and delete the AI at its next AI update; owners
// never delete an AI that stands in a part's list. Objects that hold an AI subscribe to it and
// are told "Delete" when it is destroyed. "SubAI" is the dynamic property that chains the AIs of
// older map files. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/shell/messages/Messages.h"

#include <cstdint>

class CAction;
class CColor;
class CFrameInterface;
class CLayer;
class CLayerPart;
class CProperty;
class CPublisher;
struct FloatPoint;

class CAIBase : public CObject {
    DECLARE_CLASS_INFO(CAIBase)

public:
    ~CAIBase() override;

    virtual void OnAttached(CLayerPart* part);
    virtual void Begin(CLayerPart* part);
    virtual void Update(CLayerPart* part, float timeStep);
    virtual void PreUpdate(CLayerPart* part, float timeStep);   // before any update of the step
    virtual void MidUpdate(CLayerPart* part, float timeStep);   // second pass, children excluded
    // The map's draw, after the visible parts drew themselves: the AI may draw into the frame.
    virtual void DrawOnMap(CLayerPart* part, CFrameInterface* frame);
    virtual void UpdateSyncedData(CLayerPart* part);                    // before the part's state is written
    // True when handled. The base answers "Query AI Type" for its own class and ancestors.
    virtual bool HandleMessage(CLayerPart* part, CMessage* message);
    virtual void DrawDebug(CLayerPart* part, CFrameInterface* frame);
    // Whether the AI goes when its entity dies.
    virtual bool RemoveWhenOwnerDies() const { return true; }
    // Adds the AI's maximum hit points to `value` and answers true, or answers false.
    virtual bool  GetMaxHitPoints(CLayerPart* part, float& value);
    virtual float FilterDamage(CLayerPart* part, float amount, std::uint32_t damageType);
    virtual void  OnDamaged(CLayerPart* instigator, CLayerPart* part, float amount);
    virtual void  OnMapChanged(CLayerPart* part, CLayer* map);
    virtual bool  UpdatesDuringSequence() const { return false; }

    bool IsMarkedForDeletion() const { return m_bMarkedForDeletion != 0; }
    void MarkForDeletion() { m_bMarkedForDeletion = 1; }

    // Subscriptions to this AI; the publisher is made on the first and dropped with the last.
    void AddSubscriber(CObject* object, std::int32_t memberOffset, const char* eventName);
    void AddSubscriber(CObject* object) { AddSubscriber(object, -1, ""); }
    void RemoveSubscriber(CObject* object);
    // Leaves exactly one subscription of the object, whatever a save brought back.
    void SubscribeOnce(CObject* object);
    CPublisher* GetPublisher() const { return m_pPublisher; }

    // Runs the action held in one of this AI's fields with this AI as trigger AI and owner;
    // false when the field is empty.
    bool ExecuteActionAsTrigger(CLayer* map, CAction*& field, CLayerPart* triggerPart, CLayerPart* instigator);

    // Draws the debug view of an AI, seen through user-defined class references.
    static void DrawAIDebug(CObject* ai, CLayerPart* part, CFrameInterface* frame);
    // Debug shapes in map coordinates: the vertical radius is radius x aspect; 10 to 25 segments.
    static void DrawDebugEllipse(CFrameInterface& frame, const FloatPoint& centre, float radius, float aspect,
                                 const CColor& color);
    static void DrawDebugPie(CFrameInterface& frame, const FloatPoint& centre, float radius, float aspect,
                             const CColor& color, float startAngle, float endAngle);
    // A shaft of 30 and two barbs of 10; a null colour draws in the arrow colour.
    static void DrawDebugArrow(CFrameInterface& frame, const FloatPoint& position, float angle, float aspect,
                               const CColor* color);
    // The number of segments the debug ellipse and pie use for the radii.
    static int  DebugSegmentCount(float radius, float aspect);

    // The dynamic property "SubAI": the next AI of a chain read from a file.
    static const CProperty& SubAIProperty();

    std::uint8_t m_bMarkedForDeletion = 0;  // "Marked For Deletion"

private:
    CPublisher* m_pPublisher = nullptr;     // "Debug/Publisher", owned
};

// Told to an AI that stops running: its part is deactivated or the AI is being deleted.
class CAIBeingDeactivatedMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    CAIBeingDeactivatedMessage() : CMessage(TypeId()) {}
};

// Told to an AI taken out of a part's list to be held aside; it gives back what it holds.
class CAIForcedToDetachMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    CAIForcedToDetachMessage() : CMessage(TypeId()) {}
};

// Sent by an AI to its part when it has finished its task.
class CAIDoneMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    CAIDoneMessage() : CMessage(TypeId()) {}
};

// Sent to a part when its target changes.
class CTargetChangedMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    CTargetChangedMessage() : CMessage(TypeId()) {}
};

// Asks an AI whether it is of a class; an AI that is answers with itself and a payload of 1.
class CQueryAITypeMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    explicit CQueryAITypeMessage(const CClassInfo* classInfo) : CMessage(TypeId()), m_pClass(classInfo) {}

    bool IsFound() const { return m_nPayload != 0; }

    const CClassInfo* m_pClass;  // borrowed: a class descriptor
    CAIBase*          m_pResult = nullptr;  // borrowed: the answer
};

// Actions name the AI that triggered them as an AI attached to a part: the AI itself when it is
// one, else none.
class CLayerPartAI;
CLayerPartAI* AsTriggerAI(CAIBase* ai);
