#pragma once
// CModelSequenceProperty (least form)
//
// A 32-bit member holding the index of a sequence of the holder entity's model, carried by the
// sequence's name. An entity without a model has no sequences to name. This least form offers
// what the entity class registers; the model subsystem completes the class.

#include "rpg/core/properties/ListItemRefProperty.h"

class CModelSequenceProperty : public CListItemRefProperty {
public:
    using CListItemRefProperty::CListItemRefProperty;

    // The sequences of the holder entity's model; an empty list without one.
    CVirtualArrayBase* GetList(const void* holder) const override;
    CProperty*         Clone() const override { return new CModelSequenceProperty(*this); }
};
