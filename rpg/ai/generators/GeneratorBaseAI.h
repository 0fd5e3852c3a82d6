#pragma once
// CGeneratorBaseAI and SGeneratorCustomization
//
// The base of the AIs that put new entities on their part's map while the game runs. A
// generator generates at most once: "Debug/Already Generated" is set by whoever runs Generate
// (its own update or a forcing action), before it runs, so that an after action forcing the
// generator again finds it done; the flag is saved with it. The customisation that both
// generators apply to what they make (a name, dropping the entity's own AIs, AIs and canned
// AIs to add, an action run with the new entity as instigator) lives here.
//
// Contract: a generator owns its customisation's AI templates and action; what it makes belongs
// to the map. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CAction;
class CClassInfo;
class CLayerPart;

struct SGeneratorCustomization {
    CStr           m_NewName;                   // "Customization/New Name"
    std::uint8_t   m_bRemoveDefaultAIs = 0;     // "Customization/Remove Default AIs"
    CObject**      m_ppAIsToAdd = nullptr;      // "Customization/AIs to Add", owned
    std::uint32_t  m_nAIsToAdd = 0;
    std::uint32_t  m_nAIsToAddCapacity = 0;
    std::uint32_t* m_pCannedAIs = nullptr;      // "Customization/Canned AIs to Add"
    std::uint32_t  m_nCannedAIs = 0;
    std::uint32_t  m_nCannedAIsCapacity = 0;
    CAction*       m_pAfterAction = nullptr;    // "Customization/After Action", owned

    // Registers the properties of the customisation held at `offset` in its owner.
    static void RegisterProperties(CClassInfo& info, std::uint32_t offset);
};

class CGeneratorBaseAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CGeneratorBaseAI)

public:
    ~CGeneratorBaseAI() override { DestroyOwnFields(); }

    virtual void Generate(CLayerPart* part) = 0;

    std::uint8_t m_bAlreadyGenerated = 0;  // "Debug/Already Generated"

protected:
    // Turns an animated entity to the angle (aiming and moving, children along).
    static void Face(CLayerPart* newPart, float angle);
    // The name and the removal of the entity's own AIs, then the new part stands at the
    // generator part's map position.
    static void Prepare(const SGeneratorCustomization& custom, CLayerPart* part, CLayerPart* newPart);
    // The part's placement hook runs and the map takes the part, then the AIs and canned AIs
    // are added (each replacing the first AI of its class the part holds).
    static void AddToMap(const SGeneratorCustomization& custom, CLayerPart* part, CLayerPart* newPart);
    // Runs the after action with the generator part as trigger and the new part as instigator.
    void RunAfterAction(const SGeneratorCustomization& custom, CLayerPart* part, CLayerPart* newPart);
};
