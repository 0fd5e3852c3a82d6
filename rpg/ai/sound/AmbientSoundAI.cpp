/*
 * Exposes a sound and three distances as properties and keeps one entry in the map's ambient-sound
 * list in step with them. Property changes go through SetSound and SetDistance, while Update does
 * the registering once a map and a sound are there. m_nIndex ties these together: -1 means that
 * nothing is registered and Update may try, any other value is the entry that later changes and
 * the destructor reach.
 */
#include "rpg/ai/sound/AmbientSoundAI.h"

#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/sound/SoundList.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/world/map/Layer.h"

namespace {

CAmbientSoundAI& Ambient(CObject& object) { return static_cast<CAmbientSoundAI&>(object); }

// The name is the key by which texts set the property, so it has to stay as it is even where it
// differs from the label; shown sets only the label.
CFloatProperty* Distance(const char* name, const char* shown, std::uint32_t offset, float maximum,
                         CFloatProperty::Setter setter)
{
    auto* property = new CFloatProperty(name, "Pixels", offset, 4, 1, 0.0f, setter, 0.0f, maximum);
    property->SetDisplayName(shown);
    return property;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CAmbientSoundAI, CLayerPartAI, 3.0f)

void CAmbientSoundAI::RegisterProperties(CClassInfo& info)
{
    using C = CAmbientSoundAI;
    // Goes through SetSound because writing the field alone would leave the old sound playing.
    info.AddProperty(new CVirtualArrayItemProperty("Sound", MemberOffset(&C::m_nSound), 4, 1, &GetSoundList(), nullptr,
                                                   [](CObject& ai, std::uint32_t sound) { Ambient(ai).SetSound(sound); }));
    info.AddProperty(Distance("Abient Distance", "Ambient Inner Radius", MemberOffset(&C::m_fAmbient), 5000.0f,
                              [](CObject& ai, float value) { Ambient(ai).SetDistance(Ambient(ai).m_fAmbient, value); }));
    info.AddProperty(Distance("Fully Positional Offset", "Ambient Outer Radius", MemberOffset(&C::m_fPositional),
                              5000.0f, [](CObject& ai, float value) {
                                  Ambient(ai).SetDistance(Ambient(ai).m_fPositional, value);
                              }));
    info.AddProperty(Distance("Fade To Silence Offset", "Max Distance", MemberOffset(&C::m_fFade), 500000.0f,
                              [](CObject& ai, float value) { Ambient(ai).SetDistance(Ambient(ai).m_fFade, value); }));
    info.AddProperty(
        new CIntProperty("Debug/Ambient Sound Index", MemberOffset(&C::m_nIndex), 4, 1, -1, nullptr, 0, 0));
}

CAmbientSoundAI::~CAmbientSoundAI()
{
    // Done first, while the index and the map can still be read.
    if (m_nIndex != -1 && m_pMap) m_pMap->DeleteAmbientSound(m_nIndex);
    DestroyOwnFields();
}

void CAmbientSoundAI::Begin(CLayerPart* part)
{
    m_pMap = part->GetMap();
    if (m_pMap) m_pMap->KeepPartUpdated(part, 0, 0);
}

void CAmbientSoundAI::Update(CLayerPart* part, float)
{
    // Covers a part that had no map yet when Begin ran.
    if (!m_pMap) m_pMap = part->GetMap();
    if (!m_pMap || m_nSound == kNoIndex || m_nIndex != -1) return;
    m_nIndex = m_pMap->AddAmbientSound(static_cast<std::int32_t>(m_nSound), part);
    if (m_nIndex == -1) {
        m_nSound = kNoIndex;
        return;
    }
    // The radii are sent before the start, so the sound never plays without them.
    SendDistances();
    m_pMap->StartAmbientSound(m_nIndex);
}

// Sends all three radii each time because they build on one another: fields of 100, 50 and 200
// give 100, 150 and 350, and raising the first to 120 gives 120, 170 and 370.
void CAmbientSoundAI::SendDistances()
{
    if (m_nIndex != -1 && m_pMap) m_pMap->SetAmbientSoundRadii(m_nIndex, GetInner(), GetOuter(), GetSilence());
}

// The field must be one of this object's own distances, as SendDistances reads them from the
// members.
void CAmbientSoundAI::SetDistance(float& field, float value)
{
    field = value;
    SendDistances();
}

void CAmbientSoundAI::SetSound(std::uint32_t sound)
{
    if (m_nIndex != -1) {
        if (m_pMap) m_pMap->DeleteAmbientSound(m_nIndex);
        // This is what lets the next Update register again, even when the same sound is set once
        // more.
        m_nIndex = -1;
    }
    m_nSound = sound;
}

void CAmbientSoundAI::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    static const CColor kInner(0, 255, 0, 255), kOuter(250, 255, 0, 255), kSilence(250, 0, 0, 255);
    const FloatPoint centre = part->GetMapPosition();
    // Each test looks at the field and not at the sum, so an offset of 0 draws no second circle on
    // top of the one inside it.
    if (m_fAmbient > 0.0f) DrawDebugEllipse(*frame, centre, GetInner(), 1.0f, kInner);
    if (m_fPositional > 0.0f) DrawDebugEllipse(*frame, centre, GetOuter(), 1.0f, kOuter);
    if (m_fFade > 0.0f) DrawDebugEllipse(*frame, centre, GetSilence(), 1.0f, kSilence);
}
