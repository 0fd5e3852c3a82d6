#pragma once
// phBoundCulledGeometry: the geometry bound switched to work on a selection. Its tests visit
// only the polygons, edges and vertices selected for the current query (BoundPolyhedron.h),
// which the derived tree bounds fill before each test and own. It adds no fields and is never
// made on its own; a selection that was never filled holds nothing, so the bound then finds
// nothing, whatever its polygons. Main thread only.

#include "racing/zel/src/phbound/BoundGeometry.h"

class phBoundCulledGeometry : public phBoundGeometry {
protected:
    phBoundCulledGeometry() { m_useSelection = true; }
};
