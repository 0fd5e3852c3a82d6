#pragma once
// CTargetNameProperty
//
// A string property that holds a target text of an action or AI ("$Instigator", a part's name
// ...). It behaves exactly as CStringProperty; a copy keeps the kind, so that editing tools can
// tell target texts from other strings.

#include "rpg/core/properties/values/StringProperty.h"

class CTargetNameProperty : public CStringProperty {
public:
    using CStringProperty::CStringProperty;

    CProperty* Clone() const override;
};
