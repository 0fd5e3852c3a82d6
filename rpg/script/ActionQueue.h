#pragma once
// CActionQueue (least form)
//
// The queue of a map's delayed actions belongs to the scripting subsystem's action base. Actions
// that run something later need only to add an owned copy with its time and subjects; this least
// form keeps what is added, in order, and owns the actions. The action base completes this class
// (items, update, saving).

#include <cstdint>
#include <vector>

class CAI;
class CAction;
class CLayerPart;

class CActionQueue {
public:
    struct SItem {
        float       timeToExecute;
        CLayerPart* instigator;
        CLayerPart* triggerPart;
        CAI*        triggerAI;
        CLayerPart* target;
        CAction*    action;  // owned
    };

    CActionQueue() = default;
    CActionQueue(const CActionQueue&) = delete;
    CActionQueue& operator=(const CActionQueue&) = delete;
    ~CActionQueue();

    // Appends an item that owns the action; nothing for a null action.
    void AddAction(float time, CLayerPart* instigator, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* target,
                   CAction* action);

    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(m_Items.size()); }
    const SItem&  GetItem(std::uint32_t index) const { return m_Items[index]; }

private:
    std::vector<SItem> m_Items;
};
