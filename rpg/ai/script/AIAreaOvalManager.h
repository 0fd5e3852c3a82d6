#pragma once
// CAIAreaOvalManager
//
// Runs actions on the creatures inside an oval around its part: at its first begin ("Every" and
// "First" actions on the parts in the oval), again every "Re Trigger Delay" seconds ("Every" and
// "Re-Trigger", on the parts found before or, with the re-check option, on those in the oval
// then), and once the triggers counted reach "Max Times To Trigger", the "After Last" action on
// every part ever affected; then it marks itself for deletion. Which parts count: players,
// enemies or anything, optionally only those with hit points, at most "Max Entities to affect"
// per scan. Expressions are evaluated in the part's script context (GetExpressionContext); without
// one nothing happens. The part is kept on its map's update-monitor list.
//
// The affected list holds parts by pointer: the AI subscribes to each and drops it when it leaves
// scope, is deleted or dies, and drops them all when its own part is about to leave its map. The
// parts a save lists are subscribed to when the save's references resolve (a part listed twice
// keeps one entry).
//
// Bad input: an "Aspect Ratio" of 0 (or not finite) scans no oval instead of dividing by it; a
// radius that is not finite or negative scans nothing. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"

#include <cstdint>

class CAction;
class CAICharacterProfile;
class CExpression;

class CAIAreaOvalManager : public CLayerPartAI {
    DECLARE_CLASS_INFO(CAIAreaOvalManager)

public:
    enum ETrigger : std::uint32_t { kEvery = 1, kFirst = 2, kReTrigger = 4, kAfterLast = 8 };
    static constexpr float kDefaultAspect = 0.71276593f;

    ~CAIAreaOvalManager() override;

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    bool HandleMessage(CLayerPart* part, CMessage* message) override;
    void DrawDebug(CLayerPart*, CFrameInterface*) override {}
    void Notify(CObject* sender, const char* eventName) override;
    void ResolveReferences() override;
    void ResetToDefaults() override;

    std::uint32_t GetAffectedCount() const { return m_nAffected; }
    CLayerPart*   GetAffected(std::uint32_t index) const { return index < m_nAffected ? m_ppAffected[index] : nullptr; }

    CExpression*  m_pRadius = nullptr;           // "Radius", owned
    float         m_fAspect = kDefaultAspect;    // "Aspect Ratio"
    CExpression*  m_pReTriggerDelay = nullptr;   // "Re Trigger Delay", owned
    CExpression*  m_pMaxTimes = nullptr;         // "Max Times To Trigger", owned
    std::uint8_t  m_bReCheck = 0;                // "Re-Check who is in oval each re-trigger"
    CAction*      m_pEveryAction = nullptr;      // "Every Trigger Action", owned
    CAction*      m_pFirstAction = nullptr;      // "First Trigger Action", owned
    CAction*      m_pReTriggerAction = nullptr;  // "Re-Trigger Action", owned
    CAction*      m_pAfterLastAction = nullptr;  // "After Last Trigger Action", owned
    std::uint8_t  m_bOnlyWithHP = 1;             // "What To Trigger/Only Trigger if has HP"
    std::uint8_t  m_bPlayers = 1;                // "What To Trigger/Trigger if Player"
    std::uint8_t  m_bEnemies = 1;                // "What To Trigger/Trigger if Enemy"
    std::uint8_t  m_bAnything = 0;               // "What To Trigger/Trigger Anything"
    CExpression*  m_pMaxEntities = nullptr;      // "What To Trigger/Max Entities to affect", owned
    float         m_fSeconds = 0.0f;             // "Debug/Seconds Since Last Triggered"
    std::int32_t  m_nTimes = 0;                  // "Debug/Number Of Times Triggered"
    std::uint8_t  m_bTriggered = 0;              // "Debug/Has Triggered At Least Once"
    std::uint8_t  m_bBegun = 0;                  // "Debug/Has Begin Been Called Before"

private:
    void TriggerOval(CLayerPart* part, std::uint32_t what, CAICharacterProfile* context, bool reuse);
    void TriggerOnPart(CLayerPart* part, std::uint32_t what, CLayerPart* affected);
    bool ShouldAffect(CLayerPart& candidate) const;
    void RemoveAffectedAt(std::uint32_t index);
    void ForgetAffected();

    CLayerPart**  m_ppAffected = nullptr;  // "Debug/Affected Layer Parts", borrowed: subscribed
    std::uint32_t m_nAffected = 0;
    std::uint32_t m_nCapacity = 0;
};
