#pragma once
// CQURNCharacterCompositeGrannyPluginForCEntityBase, SetSlotModelName (least form)
//
// The model plug-in state of a character whose model is put together from one mesh per
// character slot type (body, head, weapon ...): a hue-remapper index and one model name per slot
// type index. Character profiles set the head mesh and the colour variant through it. This
// least form holds the two settings and draws nothing; the models subsystem completes it.
//
// Contract: slot indexes past the names held read as null and grow the names on a set. Main
// thread only.

#include "rpg/ai/plugins/PluginForCEntityBase.h"
#include "rpg/core/text/Str.h"

#include <cstdint>
#include <vector>

class CQURNCharacterCompositeGrannyPluginForCEntityBase : public CPluginForCEntityBase {
    DECLARE_CLASS_INFO(CQURNCharacterCompositeGrannyPluginForCEntityBase)

public:
    ~CQURNCharacterCompositeGrannyPluginForCEntityBase() override { DestroyOwnFields(); }

    std::uint32_t GetHueRemapper() const { return m_nHueRemapper; }
    void          SetHueRemapper(std::uint32_t index) { m_nHueRemapper = index; }
    // The slot's model name, or null when none is set.
    const char*   GetSlotModelName(std::uint32_t slot) const;

private:
    friend void SetSlotModelName(CQURNCharacterCompositeGrannyPluginForCEntityBase&, std::uint32_t, const char*);

    std::uint32_t     m_nHueRemapper = 0;
    std::vector<CStr> m_SlotModelNames;
};

// Sets the model used for the slot type index.
void SetSlotModelName(CQURNCharacterCompositeGrannyPluginForCEntityBase& plugin, std::uint32_t slot, const char* name);
