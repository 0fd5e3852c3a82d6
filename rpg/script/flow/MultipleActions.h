#pragma once
// The multiple-action family
//
// Actions that hold a list of actions and run them: all at once (CMultipleActionsAction), the
// first now and the others queued at intervals (CMultipleDelayedActionsAction), one per
// execution in order or in shuffled order (CSeriesAction, CShuffledSeriesAction), one at
// random (CRandomAction), or all at once with the answers combined (CAndAction, COrAction,
// CXOrAction, each optionally stopping as soon as the answer is known); and single-child
// wrappers that force or invert an answer (CSucceedAction, CFailAction, CNotAction). Children
// run with the subjects the parent received; empty entries are skipped. Random choices use the
// scripts' generator.

#include "rpg/script/Action.h"

#include <cstdint>

class CMultipleActionsAction : public CAction {
    DECLARE_CLASS_INFO(CMultipleActionsAction)

public:
    ~CMultipleActionsAction() override;

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;
    // The short class name without `word`, then the children's short names without "Action":
    // And(Delay,Or).
    void GetDescription(CStr& out, const char* word) const override;

    // Appends a child (owned).
    void          AddAction(CAction* action);
    std::uint32_t GetCount() const { return m_nActions; }
    CAction*      GetAction(std::uint32_t index) const { return m_pActions[index]; }  // unchecked

protected:
    bool RunChild(std::uint32_t index, CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator);

    CAction**     m_pActions = nullptr;  // "Action", owned entries, may be null
    std::uint32_t m_nActions = 0;
    std::uint32_t m_nCapacity = 0;
};

class CMultipleDelayedActionsAction : public CMultipleActionsAction {
    DECLARE_CLASS_INFO(CMultipleDelayedActionsAction)
public:
    ~CMultipleDelayedActionsAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    float m_fDelayBetweenActions = 1.0f;  // "Delay Between Actions"
};

class CSeriesAction : public CMultipleActionsAction {
    DECLARE_CLASS_INFO(CSeriesAction)
public:
    enum EWhenDone : std::int32_t { kRepeatSeries = 0, kRepeatLastAction = 1, kDoNothing = 2 };

    ~CSeriesAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    // Called just before the child at index 0 runs; the plain series does nothing.
    virtual void BeginPass() {}

    std::uint32_t m_nNextIndex = 0;         // "Debug/Next Action Index"
    std::uint8_t  m_bRequireSuccess = 1;    // "Require Success To Advance"
    std::int32_t  m_nWhenDone = kRepeatSeries;  // "When Done"
};

class CShuffledSeriesAction : public CSeriesAction {
    DECLARE_CLASS_INFO(CShuffledSeriesAction)
public:
    ~CShuffledSeriesAction() override { DestroyOwnFields(); }
    // Shuffles the stored list (the new order is what is copied and saved).
    void BeginPass() override;
};

class CRandomAction : public CMultipleActionsAction {
    DECLARE_CLASS_INFO(CRandomAction)
public:
    ~CRandomAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
};

// And, Or and XOr: all children run, answers combined; "Early Exit" stops once the answer is known.
class CAndAction : public CMultipleActionsAction {
    DECLARE_CLASS_INFO(CAndAction)
public:
    ~CAndAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    std::uint8_t m_bEarlyExit = 0;  // "Early Exit"
};

class CXOrAction : public CMultipleActionsAction {
    DECLARE_CLASS_INFO(CXOrAction)
public:
    ~CXOrAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    std::uint8_t m_bEarlyExit = 0;  // "Early Exit"
};

class COrAction : public CMultipleActionsAction {
    DECLARE_CLASS_INFO(COrAction)
public:
    ~COrAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    std::uint8_t m_bEarlyExit = 0;  // "Early Exit"
};

// The single-child wrappers: run "Action" (when there is one) and answer true, false, or the
// opposite of its answer.
class CWrapperAction : public CAction {
    DECLARE_CLASS_INFO(CWrapperAction)
public:
    ~CWrapperAction() override;
    CAction* m_pAction = nullptr;  // "Action", owned
protected:
    bool RunWrapped(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator);
};

class CSucceedAction : public CWrapperAction {
    DECLARE_CLASS_INFO(CSucceedAction)
public:
    ~CSucceedAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
};

class CFailAction : public CWrapperAction {
    DECLARE_CLASS_INFO(CFailAction)
public:
    ~CFailAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
};

class CNotAction : public CWrapperAction {
    DECLARE_CLASS_INFO(CNotAction)
public:
    ~CNotAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
};
