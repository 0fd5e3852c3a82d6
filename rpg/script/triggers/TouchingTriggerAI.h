#pragma once
// CTouchingTriggerAI, CTouchingOvalTriggerAI, CTouchingPolygonTriggerAI
//
// Triggers that watch an area around their part every update: "Enter Action" runs when a valid
// part comes into the empty area, "Exit Action" when the area becomes empty again, and "Repeat
// Action" every "Repeat Every" seconds of game time from the update of entering while a part
// stays. One touching part is recorded (the last valid candidate found inside that is not on
// its way to interact with the trigger's part); a change of toucher while the area never empties
// runs nothing. A part placed into the area by a relocation (fewer than 4 updates ago) does not
// run the enter action. The AI subscribes to its touching part and forgets it, without an exit
// action, when the part leaves scope, is deleted or dies; a touching part read from a save is
// subscribed to when the save's references resolve. The filter, once-only rule and switch
// flip of CTriggerAI apply to all three actions; once spent, the trigger stops watching.
//
// The oval is axis-aligned around the part's map position, "X Radius" wide and "X Radius" x
// "YX Ratio" high; a ratio that is no positive number is refused and the one before kept. The
// polygon is the part's own bounds polygon, which movers walk through. Main thread only; the
// candidate list is a pooled temporary list, so an update allocates nothing once warm.

#include "rpg/script/triggers/TriggerAI.h"

#include "platform/win32/Win32Types.h"

class CObjectList;

class CTouchingTriggerAI : public CTriggerAI {
    DECLARE_CLASS_INFO(CTouchingTriggerAI)

public:
    ~CTouchingTriggerAI() override;

    void Update(CLayerPart* part, float timeStep) override;
    void Notify(CObject* sender, const char* eventName) override;
    void ResolveReferences() override;
    void CopyPropertiesFrom(const CObject& source) override;

    // Offers each candidate that is a valid triggerer and inside the area to ConsiderToucher.
    virtual void FindTouchers(CLayerPart* part, CObjectList& candidates) = 0;
    // The rectangle to ask the map for candidates with, and the rectangle kind to ask with.
    virtual int  GetQueryArea(CLayerPart* part, RECT& out) = 0;
    // Records the candidate as the touching part unless it says it is trying to interact with
    // the trigger's part.
    void ConsiderToucher(CLayerPart* part, CLayerPart* candidate);

    CLayerPart* GetTouchingPart() const { return m_pTouchingPart; }

    CAction*    m_pEnterAction = nullptr;   // "Enter Action", owned
    CAction*    m_pExitAction = nullptr;    // "Exit Action", owned
    CAction*    m_pRepeatAction = nullptr;  // "Repeat Action", owned
    float       m_fRepeatEvery = 0.0f;      // "Repeat Every", seconds
    float       m_fNextRepeatTime = 0.0f;   // "Debug/Next Repeat Time", game time

protected:
    // Draws the enter, exit and repeat actions' overlays.
    void DrawActionsDebug(CLayerPart* part, CFrameInterface* frame);

private:
    void SetTouchingPart(CLayerPart* touching);

    CLayerPart* m_pTouchingPart = nullptr;  // "Debug/Touching LayerPart", subscribed
    // The part this AI subscribed to: the touching part, once a reference read back is resolved.
    CLayerPart* m_pSubscribedTo = nullptr;
};

class CTouchingOvalTriggerAI : public CTouchingTriggerAI {
    DECLARE_CLASS_INFO(CTouchingOvalTriggerAI)

public:
    ~CTouchingOvalTriggerAI() override { DestroyOwnFields(); }

    void FindTouchers(CLayerPart* part, CObjectList& candidates) override;
    int  GetQueryArea(CLayerPart* part, RECT& out) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    // Refuses a ratio that is not a positive finite number.
    void SetYXRatio(float ratio);
    float GetYXRatio() const { return m_fYXRatio; }

    float m_fXRadius = 30.0f;  // "X Radius", pixels

private:
    float m_fYXRatio = 0.71276593f;               // "YX Ratio"
    float m_fInverseYXRatio = 1.0f / 0.71276593f;  // always 1 / "YX Ratio"
};

class CTouchingPolygonTriggerAI : public CTouchingTriggerAI {
    DECLARE_CLASS_INFO(CTouchingPolygonTriggerAI)

public:
    ~CTouchingPolygonTriggerAI() override { DestroyOwnFields(); }

    void FindTouchers(CLayerPart* part, CObjectList& candidates) override;
    int  GetQueryArea(CLayerPart* part, RECT& out) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;
    // Movers are not tested against the part: they walk through it.
    bool HandleMessage(CLayerPart* part, CMessage* message) override;
};
