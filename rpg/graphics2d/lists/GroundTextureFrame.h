#pragma once
// CGroundTextureFrame: the frame class of ground textures. Besides its pixels it carries, from
// the texture's property file, the damage the ground deals ("Damage", hit points per second,
// 0 to 10000, of the "Damage Type" named from the damage-type list) and what the ground is made
// of ("Surface Type" from the surface-type list, default "Generic"). The world deals the damage
// to entities standing on the texture.

#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/graphics2d/Frame.h"

#include <cstdint>

class CGroundTextureFrame : public CFrame {
    DECLARE_CLASS_INFO(CGroundTextureFrame)

public:
    ~CGroundTextureFrame() override { DestroyOwnFields(); }

    float         GetDamage() const { return m_fDamage; }
    std::uint32_t GetDamageType() const { return m_nDamageType; }    // index in the damage-type list
    std::uint32_t GetSurfaceType() const { return m_nSurfaceType; }  // index in the surface-type list

private:
    std::uint32_t m_nDamageType  = 0;
    float         m_fDamage      = 0.0f;
    std::uint32_t m_nSurfaceType = 0;
};
