#pragma once
// The "Blit Type" properties of fonts, sequences, animation files and stand-alone frames: a
// member holding the index of a named blit type, written and read as the type's name, with a
// name that is not in the blit type list reported as the fatal "Fatal Not Found Error".

#include "rpg/core/properties/references/ListItemRefProperty.h"

// A new property on the blit type list whose default is the type named `defaultName`.
CVirtualArrayItemProperty* NewBlitTypeProperty(const char* name, std::uint32_t fieldOffset, const char* defaultName,
                                               CListItemRefProperty::Setter setter);
