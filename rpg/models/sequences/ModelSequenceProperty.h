#pragma once
// CModelSequenceProperty: a 32-bit member holding the index of one of a model's sequences,
// carried in text and files by the sequence's name. The model is the one whose index in the
// model list another 32-bit member of the same object holds; it is fetched (and so loaded) with
// the model list's GetAt. The entity classes name their current sequence this way.
//
// Contract: a model index past the end of the model list stands for entry 0; with no model at
// all the list of names is empty. Shared by every instance of its class; main thread only.

#include "rpg/core/properties/references/ListItemRefProperty.h"

#include <cstdint>

class CModelSequenceProperty : public CListItemRefProperty {
public:
    CModelSequenceProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t modelIndexOffset,
                           std::uint32_t descriptionFlag, const char* defaultItemName, Setter setter)
        : CListItemRefProperty(name, fieldOffset, 4, descriptionFlag, defaultItemName, setter),
          m_nModelIndexOffset(modelIndexOffset)
    {
    }

    // The sequence list of the model that the holder's model-index member names.
    CVirtualArrayBase* GetList(const void* holder) const override;
    CProperty*         Clone() const override { return new CModelSequenceProperty(*this); }

private:
    std::uint32_t m_nModelIndexOffset;  // of the member holding the model's index
};
