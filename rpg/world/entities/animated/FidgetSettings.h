#pragma once
// CFidgetSettings and CFidgetData
//
// How an idle entity plays its model's "Fidget" sequences. A model keeps CFidgetSettings as its
// "Fidget Settings" while it has fidget sequences; an idle behaviour may carry its own to
// override them. CFidgetData lists the fidget sequences of one model (plain ones, and the
// "FidgetCrouch" ones played from a crouching idle) and remembers earlier picks, so the orders
// that depend on the previous choice work. The lists are rebuilt only when the entity's model
// changes, and after a reset or a load.
//
// Contract: a model without fidget sequences, or an idle sequence other than "Idle" and
// "IdleCrouch", gets the current sequence name back. Every pick lies inside its list, whatever
// the stored choice state (a loaded or stale position wraps). Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/text/Str.h"

#include <cstdint>
#include <vector>

class CEntityAnimated;
class CEnumNameTable;

namespace FidgetOrder {
constexpr std::uint32_t kFirstSequenceOnly           = 0;
constexpr std::uint32_t kRandomOrder                 = 1;
constexpr std::uint32_t kNeverSameTwiceConsecutively = 2;
constexpr std::uint32_t kSequentialOrder             = 3;
}  // namespace FidgetOrder

// The named fidget orders, in the order of FidgetOrder.
CEnumNameTable& GetFidgetOrderList();

class CFidgetSettings : public CObject {
    DECLARE_CLASS_INFO(CFidgetSettings)

public:
    ~CFidgetSettings() override { DestroyOwnFields(); }

    float         GetAvgTimeBetweenFidgets() const { return m_fAvgTimeBetweenFidgets; }
    void          SetAvgTimeBetweenFidgets(float seconds) { m_fAvgTimeBetweenFidgets = seconds; }
    std::uint32_t GetFidgetSequenceOrder() const { return m_nFidgetSequenceOrder; }
    void          SetFidgetSequenceOrder(std::uint32_t order) { m_nFidgetSequenceOrder = order; }

private:
    float         m_fAvgTimeBetweenFidgets = 20.0f;  // "Avg Time Between Fidgets"
    float         m_fFidgetVariance        = 4.0f;   // "Fidget Variance": kept in files only
    std::uint32_t m_nFidgetSequenceOrder   = FidgetOrder::kRandomOrder;  // "Fidget Sequence Order"
};

class CFidgetData : public CObject {
    DECLARE_CLASS_INFO(CFidgetData)

public:
    ~CFidgetData() override { DestroyOwnFields(); }

    void ResetToDefaults() override;
    void OnLoaded(CLoadContext* context) override;

    // Rebuilds the lists when the model index differs from the one they were built for.
    void SetModel(std::uint32_t modelIndex);
    // The fidget to play from the idle sequence `current` of the entity, chosen in the
    // settings' order; `current` itself when there is none to choose from.
    CStr ChooseFidgetSequence(const CFidgetSettings& settings, const CEntityAnimated& entity, const char* current);

    const std::vector<std::uint32_t>& GetPlainFidgets() const { return m_Plain.sequences; }
    const std::vector<std::uint32_t>& GetCrouchFidgets() const { return m_Crouch.sequences; }

private:
    struct SFidgetList {
        std::vector<std::uint32_t> sequences;  // indexes into the model's sequences
        std::uint32_t              last = 0;
        std::uint32_t              position = 0;
    };

    void Clear();
    static bool Pick(SFidgetList& list, std::uint32_t order, std::uint32_t* picked);

    std::uint32_t m_nModelIndex = 0;
    bool          m_bBuilt = false;  // the lists describe m_nModelIndex
    SFidgetList   m_Plain;
    SFidgetList   m_Crouch;
};
