/*
 * Clones through the copy constructor, so copies keep the derived type.
 */
#include "rpg/script/TargetNameProperty.h"

CProperty* CTargetNameProperty::Clone() const { return new CTargetNameProperty(*this); }
