#pragma once
// CAISearchForTrapsAndSecrets: a character's search mode. While searching, the AI sends a
// CRevealTrapsAndSecretsMessage once a second (the first on the first update) to every active
// part within the search radius; hidden traps and doors answer it (CAISecretReveal). The search
// radius and the time unit of the finding chance are dynamic properties of the skill
// definitions, read from the skill "Find Traps Secret Doors" (AddSecretSearchProperties
// registers them with the skill class).
//
// A skill list without "Find Traps Secret Doors" ends the program at the first search with the
// lists' fatal not-found box. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/core/shell/messages/Messages.h"

#include <cstdint>

class CClassInfo;
class CSkillDescription;

class CRevealTrapsAndSecretsMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    CRevealTrapsAndSecretsMessage(CLayerPart* searcher, float seconds)
        : CMessage(TypeId()), m_pSearcher(searcher), m_fSeconds(seconds)
    {
    }

    CLayerPart* m_pSearcher;  // borrowed for the message's life
    float       m_fSeconds;   // the time the search covers
};

class CAISearchForTrapsAndSecrets : public CLayerPartAI {
    DECLARE_CLASS_INFO(CAISearchForTrapsAndSecrets)

public:
    ~CAISearchForTrapsAndSecrets() override { DestroyOwnFields(); }

    // The part's "Debug/Is Searching"; false without a search AI.
    static bool IsSearching(CLayerPart* part);
    // Gives the part a search AI on first use; nothing when the state is already `on`.
    static void SetSearching(CLayerPart* part, bool on);
    static void StopSearching(CLayerPart* part);

    void Update(CLayerPart* part, float timeStep) override;
    // While searching: the search ellipse, and for 0.2 s after each search a growing one.
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    float GetSecondsUntilNextSearch() const { return m_fSecondsUntilNextSearch; }

private:
    static CAISearchForTrapsAndSecrets* Find(CLayerPart* part);

    std::uint8_t m_bIsSearching = 0;           // "Debug/Is Searching"
    float        m_fSecondsUntilNextSearch = 0;  // "Debug/Seconds Until Next Search"
};

// Registers "Secret Search Radius" and "Search For Secrets Skill Time Unit" as dynamic
// properties of the skill class (its registration calls it).
void AddSecretSearchProperties(CClassInfo& skillClass);
// The skill "Find Traps Secret Doors" (looked up once; fatal when missing) and its two values.
std::uint32_t GetFindTrapsSkillIndex();
float         GetSecretSearchRadius(const CSkillDescription& skill);
float         GetSecretSearchTimeUnit(const CSkillDescription& skill);
