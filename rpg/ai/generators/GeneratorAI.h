#pragma once
// CGeneratorAIGroup and CGeneratorAI
//
// A generator that scales what it makes to the party's strength. Its groups cover bands of
// party mojo in ascending order of "Max Party Mojo"; the band the mojo falls in names how many
// entities to make, from "Quantity to generate min" at the band's bottom to "... max" at its
// top (extrapolated outside), each drawn by weight from the group's spawnables and scattered
// over the area, retrying up to 25 places where something already stands. It generates on its
// first update with a time step above 0.
//
// Bad input: a band of zero width counts as fraction 1 (its top); a count that would pass
// kMaxEntitiesPerGenerate (a party far above the last band, or huge quantities in a file) makes
// that many. Main thread only.

#include "rpg/ai/generators/GeneratorBaseAI.h"

#include <cstdint>

class CGeneratorArea;

class CGeneratorAIGroup : public CObject {
    DECLARE_CLASS_INFO(CGeneratorAIGroup)

public:
    ~CGeneratorAIGroup() override { DestroyOwnFields(); }

    float         m_fMaxPartyMojo = 3.0f;   // "Max Party Mojo"
    std::int32_t  m_nMin = 1;               // "Quantity to generate min"
    std::int32_t  m_nMax = 1;               // "Quantity to generate max"
    CObject**     m_ppItems = nullptr;      // "Things to Generate", owned CSpawnableItem
    std::uint32_t m_nItems = 0;
    std::uint32_t m_nItemsCapacity = 0;
};

class CGeneratorAI : public CGeneratorBaseAI {
    DECLARE_CLASS_INFO(CGeneratorAI)

public:
    static constexpr std::int32_t kMaxEntitiesPerGenerate = 1000;
    static constexpr int          kPlacementTries = 25;
    static constexpr float        kAnyDirection = -1.0f;

    ~CGeneratorAI() override { DestroyOwnFields(); }

    void Update(CLayerPart* part, float timeStep) override;
    // Generates for the party's mojo.
    void Generate(CLayerPart* part) override;
    void GenerateForMojo(CLayerPart* part, float mojo);

    // The group for the mojo (the first whose top reaches it, else the last) and where the mojo
    // lies in its band (0 at the bottom, 1 at the top, unclamped); -1 without groups.
    std::int32_t FindGroupForMojo(float mojo, float& fraction) const;
    // The number of entities a group makes at the fraction of its band.
    static std::int32_t CountForFraction(const CGeneratorAIGroup& group, float fraction);
    void GenerateFromGroup(CLayerPart* part, CGeneratorAIGroup& group);
    void GenerateItem(CLayerPart* part, CGeneratorAIGroup& group, std::uint32_t index);

    CGeneratorArea*         m_pArea = nullptr;        // "Where/Area", owned
    CObject**               m_ppGroups = nullptr;     // "What/Groups", owned CGeneratorAIGroup
    std::uint32_t           m_nGroups = 0;
    std::uint32_t           m_nGroupsCapacity = 0;
    SGeneratorCustomization m_Custom;
    float                   m_fFacing = 0.0f;         // "Where/New Facing Angle", radians; -1: any
    float                   m_fAngleVariation = 0.0f; // "Where/Angle Variation", radians
    std::uint8_t            m_bStarted = 0;           // "Debug/Has Started Generating"

private:
    float DrawFacing() const;
    // Scatters the new part over the area until nothing blocks it (or the tries run out).
    void Place(CLayerPart* part, CLayerPart* newPart);
};
