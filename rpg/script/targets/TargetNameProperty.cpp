/*
 * Clones by copy construction into a new heap object for the caller.
 */
#include "rpg/script/targets/TargetNameProperty.h"

CProperty* CTargetNameProperty::Clone() const { return new CTargetNameProperty(*this); }
