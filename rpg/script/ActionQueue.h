#pragma once
// CActionQueueItem, CActionQueue
//
// Each map's list of actions waiting to run after a delay, each with the subjects it will run
// with. The queue is saved with the map ("Items"), so pending actions survive saved games.
// Update(dt) visits the items from the last to the first, counts their time down and runs and
// removes the due ones: with a target through ExecuteOnTarget, without one through Execute on
// the queue's map. Items added while the queue runs wait for the next update, and items due in
// the same update run last-added first.
//
// An item subscribes to each of its subjects once per role; when a subject sends "Delete" or
// "Leaving Scope" the item forgets it in every role it holds and later runs with null there
// (without a target: through Execute).
//
// Contract: the queue owns its items and each item its action. Subjects read from a save are
// checked once the save's references are resolved (ResolveReferences, which the reader of a
// save calls once the whole save is read): a subject that is not of its role's class (a part,
// or an AI) becomes null, with a report. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CAction;
class CLayer;
class CLayerPart;
class CLayerPartAI;

class CActionQueueItem : public CObject {
    DECLARE_CLASS_INFO(CActionQueueItem)

public:
    ~CActionQueueItem() override;

    // Ends the subscriptions to the current subjects, stores the values (the item owns the
    // action) and subscribes to the new subjects.
    void Set(float time, CLayerPart* instigator, CLayerPart* triggerPart, CLayerPartAI* triggerAI,
             CLayerPart* target, CAction* action);

    void Notify(CObject* sender, const char* eventName) override;
    void ResolveReferences() override;

    float         timeToExecute = 0.0f;   // "Time To Execute": seconds left
    CLayerPart*   instigator = nullptr;   // "Instigator", borrowed: subscribed
    CLayerPart*   triggerPart = nullptr;  // "TriggerPart", borrowed: subscribed
    CLayerPartAI* triggerAI = nullptr;    // "TriggerAI", borrowed: subscribed
    CLayerPart*   target = nullptr;       // "TargetPart", borrowed: subscribed
    CAction*      action = nullptr;       // "Action", owned

private:
    // Subscribes to the subjects, or ends the subscriptions when there are any.
    void Subscribe(bool on);

    // Whether the item holds subscriptions to its subjects. Subjects read from a save are not
    // trusted (nor touched, even when the item is destroyed) until ResolveReferences checks them.
    bool m_bSubscribed = false;
};

class CActionQueue : public CObject {
    DECLARE_CLASS_INFO(CActionQueue)

public:
    using SItem = CActionQueueItem;

    ~CActionQueue() override;

    // The map whose actions these are (not saved; the map sets it).
    void    SetMap(CLayer* map) { m_pMap = map; }
    CLayer* GetMap() const { return m_pMap; }

    // Appends an item that owns the action; nothing for a null action (the caller keeps it).
    void AddAction(float time, CLayerPart* instigator, CLayerPart* triggerPart, CLayerPartAI* triggerAI,
                   CLayerPart* target, CAction* action);
    void Update(float timeStep);

    std::uint32_t           GetCount() const { return m_nItems; }
    const CActionQueueItem& GetItem(std::uint32_t index) const { return *m_ppItems[index]; }  // unchecked

private:
    CActionQueueItem** m_ppItems = nullptr;  // "Items", owned, in insertion order
    std::uint32_t      m_nItems = 0;
    std::uint32_t      m_nCapacity = 0;
    CLayer*            m_pMap = nullptr;  // borrowed: the map, which owns the queue
};
