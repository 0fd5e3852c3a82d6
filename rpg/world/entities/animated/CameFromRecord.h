#pragma once
// Where an animated entity came from
//
// A relocation records, on the entity it moves, the map it left and its position there, so that a
// later relocation can send it back. The record is three dynamic properties of CEntityAnimated
// ("Position/Came From Map", "Position/Came From Position X" and "Y"), saved with the entity; an
// entity that never moved carries none and reads as the empty map at (0, 0).
//
// Main thread only.

#include "rpg/core/text/Str.h"

class CClassInfo;
class CEntityAnimated;

struct SCameFrom {
    CStr  m_Map;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
};

// Registers the three properties on the class (CEntityAnimated's registration calls it).
void AddCameFromProperties(CClassInfo& animatedClass);

SCameFrom GetCameFrom(const CEntityAnimated& entity);
void      SetCameFrom(CEntityAnimated& entity, const SCameFrom& record);
