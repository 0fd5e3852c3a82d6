#pragma once
// CGrannyPluginForCEntityBase
//
// The share of a skeletal model's state that one entity holds in its "Plugin/Plugin" object:
// per render slot an optional model name that replaces the render list's name for this entity
// ("Override Models/Override Model Names"; equipped items write them), and the hue remapper of
// its hue-remapped textures ("Hue Remapper", an index into the hue-remap holder list).
//
// Contract: slot indexes past the override array read as no override; setting one grows the
// array. Names are copied. Main thread only.

#include "rpg/ai/plugins/objects/PluginForCEntityBase.h"
#include "rpg/content/profile/ProfileArray.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CGrannyPluginForCModel;
class CLayerPart;

class CGrannyPluginForCEntityBase : public CPluginForCEntityBase {
    DECLARE_CLASS_INFO(CGrannyPluginForCEntityBase)

public:
    ~CGrannyPluginForCEntityBase() override { DestroyOwnFields(); }

    // 0 without a non-empty override for the slot, else the model plug-in's FindAssignedModel.
    std::uint32_t GetOverrideModelIndex(std::uint32_t slot, const CGrannyPluginForCModel& model) const;
    // Stores a copy of the name for the slot; null (or empty) clears it.
    void          SetOverrideName(std::uint32_t slot, const char* name);
    // The slot's override name, or null when it has none.
    const char*   GetOverrideName(std::uint32_t slot) const;
    std::uint32_t GetOverrideCount() const { return m_OverrideNames.GetCount(); }

    std::uint32_t GetHueRemapper() const { return m_nHueRemapper; }
    void          SetHueRemapper(std::uint32_t index) { m_nHueRemapper = index; }

    TProfileArray<CStr> m_OverrideNames;  // "Override Models/Override Model Names"
    std::uint32_t       m_nHueRemapper = 0;
};

// The part's Granny entity plug-in; null for none, no part, or a plug-in of another class.
CGrannyPluginForCEntityBase* GetGrannyEntityPlugin(const CLayerPart* part);
