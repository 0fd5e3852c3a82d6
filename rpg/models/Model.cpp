/*
 * Binds the model's fields to named properties and manages its list of sequences. Sequences are
 * handled by index: the searches yield indices and GetSequence turns them into pointers. A -1 cast
 * to unsigned lies past any real count, so "not found" and "no follow-on" both end as a null
 * sequence without a separate test. AddSequence links neighbours into follow-on chains, which the
 * prefix search and GetPlayableSequence then read. RegisterProperties has to run before GetPlugin,
 * which depends on the property it stores.
 */
#include "rpg/models/Model.h"

#include "rpg/ai/base/FlyweightLayerPartAI.h"
#include "rpg/ai/plugins/objects/PluginForCModel.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/sound/SoundList.h"
#include "rpg/graphics2d/polygons/Poly2DProperty.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/granny/plugins/GrannyPluginForCModel.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/rules/damage/DamageTypeDefinition.h"
#include "rpg/script/Action.h"
#include "rpg/script/effects/AudioActions.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/entities/animated/FidgetSettings.h"
#include "rpg/world/textures/SurfaceType.h"

#include <cctype>
#include <cstring>
#include <utility>

IMPLEMENT_CLASS_INFO(CModel, CObject, 200.0f)

namespace {

// A float with the range and display scale of the model's numbers.
CFloatProperty* Number(const char* name, const char* unit, std::uint32_t offset, float value, float low, float high,
                       float scale)
{
    return new CFloatProperty(name, unit, offset, 4, 1, value, nullptr, low, high, scale);
}

// Holds the plug-in property for GetPlugin. It is null until RegisterProperties fills it, and
// GetPlugin dereferences it untested.
CProperty*& PluginProperty()
{
    static CProperty* property = nullptr;
    return property;
}

// The member behind such a property is a 4-byte index into `list`, so its meaning depends on the
// order of that list.
CVirtualArrayItemProperty* Reference(const char* name, std::uint32_t offset, CVirtualArrayBase* list,
                                     const char* defaultName, bool tolerant)
{
    auto* property = new CVirtualArrayItemProperty(name, offset, 4, 1, list, defaultName, nullptr);
    property->SetTolerant(tolerant);
    return property;
}

}  // namespace

// Each property reaches its member by offset, so a member's type and the size given here must
// change together. Numeric defaults appear both here and as member initializers in the class (500
// for the velocity, 180 for the turn speed); changing one does not change the other.
void CModel::RegisterProperties(CClassInfo& info)
{
    using C = CModel;
    info.AddProperty(new CStringProperty("Legacy Name", MemberOffset(&C::m_legacyName), sizeof(CStr), 1, nullptr, nullptr));
    info.AddProperty(
        new CStringProperty("Printable Name", MemberOffset(&C::m_printableName), sizeof(CStr), 1, nullptr, nullptr));
    info.AddProperty(new CStringProperty("Description", MemberOffset(&C::m_description), sizeof(CStr), 1, nullptr, nullptr));
    info.AddProperty(new CObjectPointerProperty("Default Entity", MemberOffset(&C::m_pDefaultEntity),
                                                sizeof(CEntityBase*), 1, CEntityBase::GetStaticClassInfo(), nullptr,
                                                nullptr));
    for (auto [name, offset] : {std::pair{"Explosion", MemberOffset(&C::m_nExplosion)},
                                std::pair{"Also Render", MemberOffset(&C::m_nAlsoRender)}}) {
        auto* model = Reference(name, offset, &GetModelList(), nullptr, false);
        model->SetZeroMeansNone(true);  // model-list entry 0 counts as no model here
        info.AddProperty(model);
    }
    info.AddProperty(new CObjectPointerProperty("Fidget Settings", MemberOffset(&C::m_pFidgetSettings),
                                                sizeof(CFidgetSettings*), 1, CFidgetSettings::GetStaticClassInfo(),
                                                nullptr, nullptr));
    // Count, capacity and data pointer are handed over as three separate offsets; they must go on
    // describing one and the same block.
    auto* ais = new CArrayProperty("Activity/Activity", MemberOffset(&C::m_nAIs), 16, MemberOffset(&C::m_nAICapacity),
                                   MemberOffset(&C::m_ppAIs), MemberOffset(&C::m_ppAIs), true,
                                   new CObjectPointerProperty("Model Activity", 0, sizeof(CObject*), 1,
                                                              CFlyweightLayerPartAI::GetStaticClassInfo(), nullptr,
                                                              nullptr),
                                   1, nullptr);
    ais->SetSecondaryName("m_ModelAIBaseArray");
    info.AddProperty(ais);
    auto* hitPoints = Number("Damage/Max Hit Points", nullptr, MemberOffset(&C::m_fMaxHitPoints), 0.0f, 1.0f, 9999999.0f,
                             1.0f);
    // 0 lies below the low bound of 1, so it needs its own entry as a special value; it is also
    // the default.
    hitPoints->SetSpecialValue(0.0f, "Indestructible");
    info.AddProperty(hitPoints);
    info.AddProperty(Number("Damage/Collide Damage", "Hit Points", MemberOffset(&C::m_fCollideDamage), 0.0f, 0.0f,
                            9999999.0f, 1.0f));
    info.AddProperty(Reference("Damage/Collide Damage Type", MemberOffset(&C::m_nCollideDamageType), &GetDamageTypeList(),
                               "!None", true));
    auto* closing = Number("Damage/Door Closing Damage", "HP per Second", MemberOffset(&C::m_fDoorClosingDamage), 0.0f,
                           0.0f, 9999999.0f, 1.0f);
    closing->SetDisplayName("Closing Damage Per Second");
    info.AddProperty(closing);
    info.AddProperty(Number("Damage/Explosion Radial Damage", "Hit Points", MemberOffset(&C::m_fExplosionRadialDamage),
                            0.0f, 0.0f, 9999999.0f, 1.0f));
    info.AddProperty(new CObjectPointerProperty("Damage/Death Action", MemberOffset(&C::m_pDeathAction),
                                                sizeof(CAction*), 1, CAction::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(new CIntProperty("Debug/Sorting Y", MemberOffset(&C::m_nSortingY), 4, 1, 0, nullptr, 0, 0));
    info.AddProperty(Reference("Sound/Activate Sound", MemberOffset(&C::m_nActivateSound), &GetSoundList(), "Error.wav", true));
    info.AddProperty(Reference("Sound/Close Sound", MemberOffset(&C::m_nCloseSound), &GetSoundList(), "Error.wav", true));
    info.AddProperty(Reference("Sound/Get Pain Sound", MemberOffset(&C::m_nPainSound), &GetSoundList(), nullptr, false));
    info.AddProperty(Reference("Sound/Surface Type", MemberOffset(&C::m_nSurfaceType), &GetSurfaceTypeList(), nullptr, false));
    auto* velocity = Number("Move/Max Velocity", "Pixels per second", MemberOffset(&C::m_fMaxVelocity), 500.0f, 0.0f,
                            9999.0f, 5.0f);
    velocity->SetDisplayName("Velocity");
    info.AddProperty(velocity);
    info.AddProperty(Number("Move/Turn Speed", "Degrees per sec.", MemberOffset(&C::m_fTurnSpeed), 180.0f, 0.0f,
                            99999.0f, 5.0f));
    info.AddProperty(Number("Move/Bounce Factor", nullptr, MemberOffset(&C::m_fBounceFactor), 1.0f, 0.0f, 5.0f, 0.02f));
    info.AddProperty(Number("Move/Min Bounce", nullptr, MemberOffset(&C::m_fMinBounce), 0.1f, 0.0f, 0.0f, 1.0f));
    auto* friction = Number("Move/Bounce Friction", nullptr, MemberOffset(&C::m_fBounceFriction), 0.0f, 0.0f, 0.0f, 1.0f);
    friction->SetDisplayName("Friction");
    info.AddProperty(friction);
    auto* minFriction =
        Number("Move/Min Bounce Friction", nullptr, MemberOffset(&C::m_fMinBounceFriction), 0.1f, 0.0f, 0.0f, 1.0f);
    minFriction->SetDisplayName("Min Friction");
    info.AddProperty(minFriction);
    info.AddProperty(new CStringProperty("Seq./Default Sequence", MemberOffset(&C::m_defaultSequence), sizeof(CStr), 1,
                                         "Idle", nullptr));
    auto* bounds = new CPoly2DProperty("Bounds Poly", MemberOffset(&C::m_boundsPoly), sizeof(CPoly2D), 0, nullptr);
    bounds->SetDisplayName("PolyPoint");
    info.AddProperty(bounds);
    for (const char* ignored : {"Hit Points", "Closing Damage", "Pain Sound"})
        info.AddIgnoredPropertyName(ignored);
    // The plug-in has no member in CModel, hence offset 0: it is a dynamic property whose value is
    // looked up per object.
    auto* plugin = new CObjectPointerProperty("Plugin/Plugin", 0, sizeof(CObject*), 1,
                                              CPluginForCModel::GetStaticClassInfo(), nullptr, nullptr);
    plugin->AddAsDynamicProperty(&info, 0);
    PluginProperty() = plugin;
}

// No stored value gives null. The static cast relies on the property having been registered with
// CPluginForCModel as its class.
CPluginForCModel* CModel::GetPlugin() const
{
    const void* value = GetDynamicValue(*PluginProperty());
    return value ? static_cast<CPluginForCModel*>(PluginProperty()->MemberAs<CObject*>(value)) : nullptr;
}

// Both calls are made here because, once this body ends, virtual calls no longer reach CModel.
CModel::~CModel()
{
    Clear();
    DestroyOwnFields();
}

// ---- the sequence list ------------------------------------------------------------------------

const char* CModelSequenceList::GetItemName(std::uint32_t index) const
{
    return index < GetCount() ? m_Records[index].name.GetCString() : nullptr;
}

// Each record is popped right after its sequence is deleted, so no dangling pointer stays behind
// for the next step. Entries without a sequence need no test, as deleting null does nothing.
void CModelSequenceList::DeleteAll()
{
    while (!m_Records.empty()) {
        delete m_Records.back().sequence;
        m_Records.pop_back();
    }
}

// ---- look-ups ---------------------------------------------------------------------------------

const char* CModel::GetSequenceName(std::uint32_t index) const { return m_Sequences.GetItemName(index); }

// Null has two causes: an index past the end, or an entry that has a name but no sequence. Callers
// that walk the list by count must still test the result.
CRotationSequence* CModel::GetSequence(std::uint32_t index) const
{
    const auto* record = m_Sequences.GetRecord(index);
    return record != nullptr ? record->sequence : nullptr;
}

// Scans from the front, so of several entries with the same name the first is found.
std::int32_t CModel::FindSequenceIndex(const char* name) const
{
    if (name == nullptr)
        return -1;
    for (std::uint32_t i = 0; i < m_Sequences.GetCount(); ++i)
        if (m_Sequences.GetRecord(i)->name.CompareNoCase(name) == 0)
            return static_cast<std::int32_t>(i);
    return -1;
}

// Compares pointers, not contents. A null argument matches the first entry without a sequence.
std::int32_t CModel::IndexOfSequence(const CRotationSequence* sequence) const
{
    for (std::uint32_t i = 0; i < m_Sequences.GetCount(); ++i)
        if (m_Sequences.GetRecord(i)->sequence == sequence)
            return static_cast<std::int32_t>(i);
    return -1;
}

CRotationSequence* CModel::GetDefaultSequence() const
{
    // A default name that matches nothing gives -1, which becomes 4294967295 here and so yields
    // null.
    return GetSequence(static_cast<std::uint32_t>(GetDefaultSequenceIndex()));
}

// Any earlier content of `out` is dropped. If "Fidget 1" has "Fidget 2" as its follow-on, the
// prefix "Fidget" gives both, but with `excludeFollowOns` only "Fidget 1". The inner scan covers
// the whole list, including the entry itself, so a sequence that follows itself is left out too.
void CModel::CollectSequencesByPrefix(std::vector<std::uint32_t>& out, const char* prefix, bool excludeFollowOns) const
{
    out.clear();
    const int length = static_cast<int>(std::strlen(prefix));
    for (std::uint32_t i = 0; i < m_Sequences.GetCount(); ++i) {
        if (m_Sequences.GetRecord(i)->name.CompareNoCaseN(prefix, length) != 0)
            continue;
        bool followOn = false;
        for (std::uint32_t j = 0; excludeFollowOns && j < m_Sequences.GetCount(); ++j) {
            const CRotationSequence* other = GetSequence(j);
            followOn = followOn || (other != nullptr && other->GetFollowOnIndex() == static_cast<std::int32_t>(i));
        }
        if (!followOn)
            out.push_back(i);
    }
}

// "Walk" matches "Walk", "Walk2" and "Walk12", but not "Walk 2" or "Walk2b". Unlike the prefix
// search it does not clear `out`, so results for several base names can be gathered in one vector.
void CModel::CollectNumberedSequences(const char* base, std::vector<std::uint32_t>& out, bool ignoreCase) const
{
    const std::size_t length = std::strlen(base);
    for (std::uint32_t i = 0; i < m_Sequences.GetCount(); ++i) {
        const CStr& sequence = m_Sequences.GetRecord(i)->name;
        const char* name     = sequence.GetCString();
        if ((ignoreCase ? sequence.CompareNoCaseN(base, static_cast<int>(length)) : std::strncmp(name, base, length)) != 0)
            continue;
        // The prefix matched in full, so the name is at least `length` long and this stays inside
        // the string.
        const char* rest = name + length;
        // The cast is needed because isdigit is undefined for negative values, which a plain char
        // above 127 can have.
        while (*rest != 0 && std::isdigit(static_cast<unsigned char>(*rest)))
            ++rest;
        if (*rest == 0)
            out.push_back(i);
    }
}

// 0 is returned both for a match at entry 0 and for no match; use FindRandomSequence where the
// difference matters.
std::uint32_t CModel::PickNumberedSequence(const char* base) const
{
    const std::int32_t found = FindRandomSequence(base);
    return found < 0 ? 0u : static_cast<std::uint32_t>(found);
}

std::int32_t CModel::FindRandomSequence(const char* base) const
{
    std::vector<std::uint32_t> found;
    CollectNumberedSequences(base, found);
    // Must come before the draw, since an empty vector has no element to pick.
    if (found.empty())
        return -1;
    return static_cast<std::int32_t>(found[g_FirstRandom.Random(static_cast<std::uint32_t>(found.size()))]);
}

// Starts at the entry itself and moves on only while it is editor-only; with `keepEditorOnly` it
// is returned as it is. A follow-on of -1 ends the chain with null. With three editor-only
// sequences in a ring, steps 0 to 2 move on and step 3 gives null.
CRotationSequence* CModel::GetPlayableSequence(std::uint32_t index, bool keepEditorOnly) const
{
    CRotationSequence* sequence = GetSequence(index);
    // Each step moves along the chain; a chain that loops back is cut after as many steps as
    // there are sequences.
    for (std::uint32_t steps = 0; sequence != nullptr && !keepEditorOnly && sequence->HasFlag(SequenceEditorOnly);
         ++steps)
        sequence = steps < GetSequenceCount() ? GetSequence(static_cast<std::uint32_t>(sequence->GetFollowOnIndex()))
                                              : nullptr;
    return sequence;
}

// The step limit holds within one call only. Chains may loop through playable sequences, so a
// caller that walks until null needs its own stop.
CRotationSequence* CModel::GetFollowingSequence(const CRotationSequence* sequence, bool keepEditorOnly) const
{
    if (sequence == nullptr)
        return nullptr;
    return GetPlayableSequence(static_cast<std::uint32_t>(sequence->GetFollowOnIndex()), keepEditorOnly);
}

// Takes over the sequence, which must not be null. Adding "Walk 2" after "Walk 1" makes it the
// follow-on of "Walk 1"; adding "Idle" next sets the follow-on of "Walk 2" to -1. The previous
// entry's link is overwritten either way. The first words are compared in exact case, unlike the
// look-up by name.
std::uint32_t CModel::AddSequence(const char* name, CRotationSequence* sequence)
{
    const std::uint32_t index = m_Sequences.GetCount();
    if (index > 0) {
        auto firstWord = [](const char* text) {
            const char* blank = std::strchr(text, ' ');
            return std::string(text, blank != nullptr ? static_cast<std::size_t>(blank - text) : std::strlen(text));
        };
        const bool same = firstWord(m_Sequences.GetRecord(index - 1)->name.GetCString()) == firstWord(name);
        GetSequence(index - 1)->SetFollowOnIndex(same ? static_cast<std::int32_t>(index) : -1);
    }
    m_Sequences.Append(name, sequence);
    sequence->ComputeBounds();
    return index;
}

void CModel::SetDefaultEntity(CEntityBase* entity)
{
    // Setting the entity already held must not delete it, or the model would keep a dangling
    // pointer.
    if (entity != m_pDefaultEntity)
        delete m_pDefaultEntity;
    m_pDefaultEntity = entity;
}

// Cuts at the first dash: "Monsters/-Goblin-Red" gives "Goblin-Red". The result points into the
// compiled name and is valid only until that name changes.
const char* CModel::GetShortName() const
{
    const char* dash = std::strchr(m_compiledName.GetCString(), '-');
    return dash != nullptr ? dash + 1 : nullptr;
}

void CModel::RebuildPluginSequences()
{
    CPluginForCModel* plugin = GetPlugin();
    // The class test is what makes the cast below valid; with another kind of plug-in, or none,
    // the list stays as it is.
    if (plugin != nullptr && plugin->IsKindOf(CGrannyPluginForCModel::GetStaticClassInfo()))
        static_cast<CGrannyPluginForCModel*>(plugin)->AddSequences(this);
}

// Keeps fidget settings only while the model has a fidget sequence to use them. The plug-in's
// sequences are added first so that its fidgets count as well. Settings that already exist are
// left untouched, so edited values survive a repeated call.
void CModel::UpdateFidgetSettings()
{
    RebuildPluginSequences();
    std::vector<std::uint32_t> fidgets;
    CollectSequencesByPrefix(fidgets, "Fidget", true);
    if (fidgets.empty()) {
        delete m_pFidgetSettings;
        m_pFidgetSettings = nullptr;
    } else if (m_pFidgetSettings == nullptr) {
        m_pFidgetSettings = new CFidgetSettings;
        m_pFidgetSettings->ResetToDefaults();
    }
}

// The sequences are not registered as properties, so they are visited here by hand before the base
// class handles the object itself.
void CModel::ResolveReferences()
{
    for (std::uint32_t i = 0; i < m_Sequences.GetCount(); ++i)
        if (CRotationSequence* sequence = GetSequence(i))
            sequence->ResolveReferences();
    CObject::ResolveReferences();
}

// A present sequence named "Idle" adds the record, its own size, one pointer and 5 bytes of name.
// Entries without a sequence add the record alone. The prototype entity, AIs and file image are
// not counted.
std::uint32_t CModel::GetMemorySize() const
{
    std::uint32_t size = sizeof(*this);
    for (std::uint32_t i = 0; i < m_Sequences.GetCount(); ++i) {
        const auto* record = m_Sequences.GetRecord(i);
        size += sizeof(CModelSequenceList::SRecord);
        if (record->sequence != nullptr)
            size += record->sequence->GetMemorySize() + sizeof(void*) + record->name.GetLength() + 1;
    }
    return size;
}

void CModel::ReadCustomProperties(const char* name, const char* value, CFileStream* stream)
{
    // The old "Death Sound" becomes a death action that plays the sound (none when the sound list
    // lacks it). Every other unknown name goes to the object's handler.
    if (CStr(name).CompareNoCase("Death Sound") == 0) {
        auto* play = new CPlaySoundAction;
        play->ResetToDefaults();
        play->m_nSound = GetSoundList().FindIndexByName(value, kNoIndex);
        // The model owns a single death action, so the one set earlier is released and the last
        // one read stays.
        delete m_pDeathAction;
        m_pDeathAction = play;
        return;
    }
    CObject::ReadCustomProperties(name, value, stream);
}
