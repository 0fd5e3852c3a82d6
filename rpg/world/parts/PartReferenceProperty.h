#pragma once
// CPartReferenceProperty
//
// A member that refers to a map part owned elsewhere, held as a checked reference (CPartRef), so
// that it reads as null once the part is gone; written and read as CCheckedReferenceProperty
// says (a part that is gone is written as none).
//
// Contract: never deletes the part; never sent over the network. Main thread only.

#include "rpg/core/properties/references/CheckedReferenceProperty.h"

class CLayerPart;

using CPartRef = CCheckedRef<CLayerPart, CLayerPart>;
// `referencedClass`: CLayerPart or a class derived from it; made where CLayerPart is complete.
using CPartReferenceProperty = CCheckedReferenceProperty<CLayerPart, CLayerPart>;
