/*
 * Registers the settings of one particle kind, which CParticleSystemAI reads for each burst to
 * decide how many particles to make and how to equip them.
 */
#include "rpg/ai/particles/ParticleInfo.h"

#include "rpg/ai/particles/ParticleAI.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/models/ModelList.h"

IMPLEMENT_CLASS_INFO(CParticleInfo, CObject, 3.0f)

void CParticleInfo::RegisterProperties(CClassInfo& info)
{
    using C = CParticleInfo;
    auto* model = new CVirtualArrayItemProperty("Model", MemberOffset(&C::m_nModel), 4, 1, &GetModelList(), nullptr,
                                                nullptr);
    model->SetTolerant(true);
    info.AddProperty(model);
    // The class limit matters: EmitParticle casts the clone of this object to CParticleAI without
    // checking it.
    info.AddProperty(new CObjectPointerProperty("AI", MemberOffset(&C::m_pAI), sizeof(CObject*), 1,
                                                CParticleAI::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(new CBoolProperty("Animated", MemberOffset(&C::m_bAnimated), 1, 1, false, nullptr));
    info.AddProperty(new CBoolProperty("Obey Sequence FPS", MemberOffset(&C::m_bObeySequenceFps), 1, 1, false, nullptr));
    auto* collides = new CBoolProperty("Tries To Collide", MemberOffset(&C::m_bTriesToCollide), 1, 1, false, nullptr);
    // Only the label differs; the property itself keeps the name "Tries To Collide".
    collides->SetDisplayName("Particle Collides");
    info.AddProperty(collides);
    info.AddProperty(new CBoolProperty("Collidable", MemberOffset(&C::m_bCollidable), 1, 1, false, nullptr));
    // Count and variance range up to 1000 each, so a draw reaches at most 2000, which is also
    // kMaxParticlesPerKind; 10 with a variance of 3 gives 7 to 13.
    info.AddProperty(new CIntProperty("Num Particles", MemberOffset(&C::m_nParticles), 4, 1, 1, nullptr, 0, 1000));
    info.AddProperty(
        new CIntProperty("Num Particles Variance", MemberOffset(&C::m_nVariance), 4, 1, 0, nullptr, 0, 1000));
}
