/*
 * Keeps a map sound tied to the layer part it sits on. SetParentActor changes the pointer and the
 * subscription together, and both Notify and the destructor go through it to let the parent go.
 */
#include "rpg/world/map/AmbientSound.h"

#include "rpg/core/properties/BoolProperty.h"
#include "rpg/core/properties/FloatProperty.h"
#include "rpg/core/properties/IntProperty.h"
#include "rpg/core/properties/ObjectReferenceProperty.h"
#include "rpg/world/parts/LayerPart.h"

#include <cstring>

IMPLEMENT_CLASS_INFO(CAmbientSound, CObject, 3.0f)

void CAmbientSound::RegisterProperties(CClassInfo& info)
{
    using C = CAmbientSound;
    auto radius = [&](const char* name, std::uint32_t offset) {
        info.AddProperty(new CFloatProperty(name, offset, 4, 0, 0.0f, nullptr, 0.0f, 0.0f));
    };
    info.AddProperty(new CIntProperty("Ambient Sound Index", MemberOffset(&C::m_nSoundIndex), 4, 0, -1, nullptr, 0, 0));
    info.AddProperty(new CObjectReferenceProperty("Parent Actor", MemberOffset(&C::m_pParent), sizeof(CObject*), 0,
                                                  CLayerPart::GetStaticClassInfo(), nullptr));
    radius("Abient Radius", MemberOffset(&C::m_fAmbientRadius));
    radius("Abient Radius Sqrd", MemberOffset(&C::m_fAmbientRadiusSquared));
    radius("Fully Positional Radius", MemberOffset(&C::m_fFullyPositionalRadius));
    radius("Fade Out Radius", MemberOffset(&C::m_fFadeOutRadius));
    info.AddProperty(new CBoolProperty("Muted", MemberOffset(&C::m_bMuted), 1, 0, false, nullptr));
    info.AddProperty(new CBoolProperty("ShouldBePlaying", MemberOffset(&C::m_bShouldBePlaying), 1, 0, false, nullptr));
}

CAmbientSound::~CAmbientSound()
{
    // Unsubscribes first, so that the parent is not left with a pointer to a destroyed sound.
    SetParentActor(nullptr);
    DestroyOwnFields();
}

void CAmbientSound::SetParentActor(CLayerPart* part)
{
    if (m_pParent) m_pParent->RemoveSubscriber(this);
    m_pParent = part;
    // The owning map is taken only from a new parent; letting the parent go leaves the last map in
    // place.
    if (!part) return;
    m_pOwningMap = part->GetMap();
    part->AddSubscriber(this, -1, "");
}

void CAmbientSound::Notify(CObject* sender, const char* eventName)
{
    // Events from another sender or without a name are ignored; of the rest only the three names
    // below end the tie to the parent.
    if (!sender || sender != m_pParent || !eventName) return;
    if (std::strcmp(eventName, "Leaving Scope") == 0 || std::strcmp(eventName, "Delete") == 0 ||
        std::strcmp(eventName, "Dying") == 0)
        SetParentActor(nullptr);
}
