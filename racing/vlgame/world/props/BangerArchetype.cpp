/*
 * Reads, writes and looks up the archetypes of breakable props, with engine kinds passing through
 * the same path. A look-up by name first asks the shared archetype manager, and only an unknown
 * name goes on to a file: the file is opened, its type word picks the class, and the new object
 * reads its own keys. The result is then registered, so later look-ups of the name share one
 * object.
 */
#include "racing/vlgame/world/props/BangerArchetype.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"

#include <memory>
#include <strings.h>

namespace {

constexpr int kManagerCapacity = 400;
constexpr int kWordSize = 128;

// A whole number for a 16-bit field; a negative or too large one keeps the field.
void ReadCount(datAsciiTokenizer& tokenizer, const char* key, std::uint16_t& field)
{
    const int value = tokenizer.GetInt();
    // Tested as an int before the cast, because narrowing would wrap: 70000 would become 4464.
    if (value < 0 || value > 0xFFFF) {
        coreErrorf("%s(%d): %s %d refused", tokenizer.GetName(), tokenizer.GetLineNumber(), key, value);
        return;
    }
    field = static_cast<std::uint16_t>(value);
}

// A material value; a negative one keeps the old (the tokenizer refuses what is not a number).
bool ReadMaterialValue(datAsciiTokenizer& tokenizer, const char* key, float& value)
{
    value = tokenizer.GetFloat();
    if (value >= 0.0f)
        return true;
    coreErrorf("%s(%d): %s %f refused", tokenizer.GetName(), tokenizer.GetLineNumber(), key, value);
    return false;
}

} // namespace

// These values stand wherever a file leaves out or has refused the key.
vlBangerArchetype::vlBangerArchetype()
{
    surface.SetFriction(0.5f);
    surface.SetElasticity(0.1f);
}

void vlBangerArchetype::Load(datAsciiTokenizer& tokenizer, phBound* bound)
{
    phArchetypeDamp::Load(tokenizer, bound);
    // Each key is tested once, in file order. With Elasticity written before Friction, the
    // Friction test fails, Elasticity is read, and the late Friction is never reached.
    if (tokenizer.CheckToken("impactThreshold:", true))
        ReadCount(tokenizer, "impactThreshold:", impactThreshold);
    if (tokenizer.CheckToken("disappearsAfterBreak:", true))
        ReadCount(tokenizer, "disappearsAfterBreak:", disappearsAfterBreak);
    float value = 0.0f;
    // A refused number still lands in value, so the surface is set only when the read returns
    // true.
    if (tokenizer.CheckToken("Friction:", true) && ReadMaterialValue(tokenizer, "Friction:", value))
        surface.SetFriction(value);
    if (tokenizer.CheckToken("Elasticity:", true) && ReadMaterialValue(tokenizer, "Elasticity:", value))
        surface.SetElasticity(value);
}

void vlBangerArchetype::Save(datAsciiTokenizer& tokenizer) const
{
    phArchetypeDamp::Save(tokenizer);
    // Left out at the default of 30, which Load keeps when the key is absent. The keys are written
    // in the order Load tests them.
    if (impactThreshold != kDefaultThreshold) {
        tokenizer.PutFormatted("\nimpactThreshold: ");
        tokenizer.PutInt(impactThreshold);
    }
    tokenizer.PutFormatted("\ndisappearsAfterBreak: ");
    tokenizer.PutInt(disappearsAfterBreak);
    tokenizer.PutFormatted("\nFriction: ");
    tokenizer.PutFloat(surface.Friction());
    tokenizer.PutFormatted("\nElasticity: ");
    tokenizer.PutFloat(surface.Elasticity());
}

phArchetype* vlCreateArchetypeOfType(datAsciiTokenizer& tokenizer)
{
    char word[kWordSize];
    if (!phArchetype::ReadTypeWord(tokenizer, word, sizeof word))
        return nullptr;
    // Engine kinds come first; BREAK is compared only when the engine makes nothing of the word.
    if (phArchetype* archetype = phArchetype::CreateOfTypeName(word))
        return archetype;
    if (strcasecmp(word, "BREAK") == 0)
        return new vlBangerArchetype;
    return nullptr;
}

phArchetype* vlLoadArchetype(datAsciiTokenizer& tokenizer, phBound* bound)
{
    // Held while it loads: a file that ends the load with a fatal report does not leave it behind.
    std::unique_ptr<phArchetype> archetype(vlCreateArchetypeOfType(tokenizer));
    if (archetype)
        archetype->Load(tokenizer, bound);
    // Ownership passes to the caller; null comes back when no archetype was made.
    return archetype.release();
}

phArchetype* vlLoadArchetypeFile(const char* name, phBound* bound, const char* folder)
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    if (!assets || !assets->Exists(folder, name, "phys"))
        return nullptr;
    Stream* stream = assets->Open(folder, name, "phys");
    if (!stream)
        return nullptr;
    datAsciiTokenizer tokenizer;
    tokenizer.Init(name, stream);
    phArchetype* archetype = vlLoadArchetype(tokenizer, bound);
    // The tokenizer reads from the stream, so it is closed only after the load, whether or not
    // that gave an archetype.
    stream->Close();
    return archetype;
}

phArchetype* vlGetBangerArchetype(const char* name)
{
    phArchetypeMgr* manager = phArchetypeMgr::Instance ? phArchetypeMgr::Instance : phArchetypeMgr::Create(kManagerCapacity);
    // The manager's placeholder for a missing archetype counts as known but is answered with null,
    // so the file is not tried again.
    if (phArchetype* known = manager->Find(name))
        return known == &manager->Missing() ? nullptr : known;
    phArchetype* archetype = vlLoadArchetypeFile(name, nullptr, phArchetypeSettings::folder);
    if (!archetype)
        return manager->GetArchetype(name, true, nullptr, phArchetype::kPhys);
    // The kind test makes the cast valid. The surface is a member of the archetype, so its address
    // is good only while the archetype lives.
    if (archetype->GetKind() == vlBangerArchetype::kKind && archetype->GetBound())
        archetype->GetBound()->SetMaterial(&static_cast<vlBangerArchetype*>(archetype)->surface);
    phArchetype* added = manager->AddUnique(archetype, name);
    // A refused archetype still belongs to this function: its bound is detached, then it is
    // deleted.
    if (!added) {
        archetype->SetBound(nullptr);
        delete archetype;
    }
    return added;
}
