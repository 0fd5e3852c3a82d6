#include "racing/zel/src/phbound/BoundBox.h"
bool phBoundBox::FindImpactsToBox(phImpactList&) const { return false; }
