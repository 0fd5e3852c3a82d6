#pragma once
// Helpers for the AI tests: an AI that logs what it is told, a frame that records the lines
// drawn into it, an active part to attach AIs to, and the derived attributes that characters
// with a profile ask for.

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/script/Action.h"
#include "rpg/world/behaviors/EntityBehavior.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/parts/SimpleLayerPart.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Logs "<label>:Begin", "<label>:Update", "<label>:msg <message type name>"; answers messages with
// `m_bAnswer` (the base answer for "Query AI Type").
class CLoggingAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CLoggingAI)

public:
    ~CLoggingAI() override { DestroyOwnFields(); }

    void Begin(CLayerPart*) override { Log("Begin"); }
    void Update(CLayerPart* part, float) override
    {
        Log("Update");
        if (m_onUpdate) m_onUpdate(*part, *this);
    }
    bool HandleMessage(CLayerPart* part, CMessage* message) override;

    void Log(const std::string& entry) { if (m_pLog) m_pLog->push_back(m_label + ":" + entry); }

    std::vector<std::string>* m_pLog = nullptr;
    std::string               m_label = "ai";
    bool                      m_bAnswer = false;
    std::function<void(CLayerPart&, CLoggingAI&)> m_onUpdate;
};

CLoggingAI* MakeLoggingAI(std::vector<std::string>& log, const char* label);

// Counts the lines drawn and keeps their end points.
class CLineRecordingFrame : public CProxyFrame {
public:
    struct SLine {
        float x1, y1, x2, y2;
    };
    void DrawLineFloat(float x1, float y1, float x2, float y2, const CColor*) override
    {
        m_Lines.push_back({x1, y1, x2, y2});
    }
    std::vector<SLine> m_Lines;
};

// A reset, active part at the origin, on a map (not filed in its sort grid) so that actions it
// triggers find their map.
std::unique_ptr<CSimpleLayerPart> MakeTestPart();

// Counts its runs, keeps the last trigger part and answers "Succeeds".
class CCountingAction : public CAction {
    DECLARE_CLASS_INFO(CCountingAction)

public:
    ~CCountingAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    static int         s_nRuns;
    static CLayerPart* s_pLastTriggerPart;
    static CAI*        s_pLastTriggerAI;

    std::uint8_t m_bSucceeds = 1;  // "Succeeds"
};

// An animated entity with a position, a facing angle and a 4 x 4 bounds box around its position.
class CTestAnimatedEntity : public CEntityAnimated {
    DECLARE_CLASS_INFO(CTestAnimatedEntity)

public:
    ~CTestAnimatedEntity() override { DestroyOwnFields(); }

    bool  GetScreenRect(RECT& out, int kind, const POINT* offset) const override;
    void  SetPosition(float x, float y) override { m_position = {x, y}; }
    void  GetPosition(SFloatPoint& out) const override { out = m_position; }
    float GetX() const override { return m_position.x; }
    float GetY() const override { return m_position.y; }
    std::int32_t GetXInt() const override { return static_cast<std::int32_t>(m_position.x); }
    std::int32_t GetYInt() const override { return static_cast<std::int32_t>(m_position.y); }
    float GetFacingAngle() const override { return m_fFacing; }

    SFloatPoint m_position;
    float       m_fFacing = 0.0f;
};

// Logs "<label>:Begin" and "<label>:Update" and answers its updates from `m_nUpdatesLeft`: true
// while it is above 0 (counting down).
class CLoggingBehavior : public CEntityBehavior {
    DECLARE_CLASS_INFO(CLoggingBehavior)

public:
    ~CLoggingBehavior() override { DestroyOwnFields(); }
    bool Begin(CEntityAnimated*) override;
    bool Update(float, CEntityAnimated*) override;

    std::vector<std::string>* m_pLog = nullptr;
    std::string               m_label;
    int                       m_nUpdatesLeft = 0;
};

CLoggingBehavior* MakeLoggingBehavior(std::vector<std::string>& log, const char* label, int updates);

// Writes the derived attributes "Sneak Enabled" and "Companion Follow Enabled" (0) and
// "SkillMultiplier" (1) into the test's data folder ("Data/Resources/Derived Character
// Attributes") and points their list there: a profile asking for a missing one ends the program.
// Called again after the folder is gone, the list forgets them.
void PutCharacterDerivedAttributes();
