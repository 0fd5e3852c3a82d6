/*
 * Checks models from the compiled file on disk up to the entities that show them. Most tests build
 * a model in memory with AddNamed, then ask it about its sequences, set its properties from text,
 * or turn it into bytes with BinaryOf. The tests on ModelFiles go further: they put such bytes
 * into a data folder and let Load or the model list read them back. Compiled file names depend on
 * the screen depth, so a ScopedScreenDepth has to be in force before those files are read. The
 * model list is shared by the tests, so those that fill it set its folder again at their end.
 */
#include "rpg/core/properties/Property.h"
#include "rpg/core/text/Str.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/models/tests/ModelTestSupport.h"
#include "rpg/script/effects/AudioActions.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/entities/animated/FidgetSettings.h"

#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The tests pass the new sequence straight to AddSequence and never delete it themselves. One
// rotation is used, so the frames of a rotation are simply all the frames.
CRotationSequence* NewSequence(std::uint32_t frames = 2)
{
    auto* sequence = new CRotationSequence;
    MakeFrames(sequence, frames, 1);
    return sequence;
}

// On a model without sequences the position of a name in `names` becomes its sequence index, and
// the tests count on that: with {"Idle", "Walk", "Attack"}, "Attack" is 2.
void AddNamed(CModel* model, const std::vector<const char*>& names)
{
    for (const char* name : names)
        model->AddSequence(name, NewSequence());
}

}  // namespace

// Depths 24 and 32 put a "-" before the model's name, while 8 and 16 use the bare name. Depth 8 is
// also the one whose extension carries no number.
TEST(Model, CompiledFileNamesByDepth)
{
    const struct {
        std::uint32_t bits;
        const char*   path;
    } cases[] = {{24, "Cache/Models/Monsters/-Goblin.mdl24"},
                 {8, "Cache/Models/Monsters/Goblin.mdl"},
                 {16, "Cache/Models/Monsters/Goblin.mdl16"},
                 {32, "Cache/Models/Monsters/-Goblin.mdl32"}};
    for (const auto& c : cases) {
        // Made anew in each pass, so every name is built under the depth of its own case and the
        // depth before it is back when the pass ends.
        ScopedScreenDepth screen(c.bits);
        CStr              path;
        ASSERT_TRUE(MakeModelFileName(path, "Models/Monsters", "Goblin", nullptr));
        EXPECT_STREQ(path.GetCString(), c.path);
    }
    // A depth outside the table has no extension: the extension is null and no file name is made,
    // so callers must check the result before they use the path.
    ScopedScreenDepth odd(15);
    CStr              path;
    EXPECT_FALSE(MakeModelFileName(path, "Models", "Goblin", nullptr));
    EXPECT_EQ(GetModelCacheExtension(), nullptr);
}

// The names get indices 0 to 6 in the order given: "Attack" 0, "Attack2" 1, "attack3" 2,
// "AttackFast" 3, "Walk 1" 4, "Walk 2" 5 and "Run" 6. The numbers expected below are these.
TEST(Model, SequenceLookUpsAndChains)
{
    CModel model;
    model.ResetToDefaults();
    AddNamed(&model, {"Attack", "Attack2", "attack3", "AttackFast", "Walk 1", "Walk 2", "Run"});
    std::vector<std::uint32_t> numbered;
    // The bare name counts as a member beside "Attack2". "AttackFast" has no number after the
    // prefix, and "attack3" is left out although FindSequenceIndex below ignores case.
    model.CollectNumberedSequences("Attack", numbered);
    EXPECT_EQ(numbered, (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(model.FindSequenceIndex("ATTACKFAST"), 3);
    EXPECT_EQ(model.FindSequenceIndex("Idle"), -1);
    // Null even though seven sequences exist: the model does not fall back to its first one here,
    // so callers must be ready for null.
    EXPECT_EQ(model.GetDefaultSequence(), nullptr);
    // Seven sequences end at index 6, so 7 is the first index past the end.
    EXPECT_EQ(model.GetSequenceName(7), nullptr);
    // No name starts with "Shoot", yet the answer is 0, which is also the index of "Attack". The
    // result alone cannot tell a miss from a hit.
    EXPECT_EQ(model.PickNumberedSequence("Shoot"), 0u);

    // "Walk 2" follows "Walk 1"; "Run" ends the chain.
    EXPECT_EQ(model.GetSequence(4)->GetFollowOnIndex(), 5);
    EXPECT_EQ(model.GetSequence(5)->GetFollowOnIndex(), -1);
    EXPECT_EQ(model.GetFollowingSequence(model.GetSequence(4), false), model.GetSequence(5));
    EXPECT_EQ(model.GetFollowingSequence(model.GetSequence(6), false), nullptr);

    // An editor-only member is skipped unless kept; a chain that loops back on itself ends.
    model.GetSequence(5)->SetLoadFlags(model.GetSequence(5)->GetLoadFlags() | SequenceEditorOnly);
    // Sequence 5 is now editor-only and its follow-on is still -1, so skipping it leaves nothing
    // to play.
    EXPECT_EQ(model.GetPlayableSequence(5, false), nullptr);
    EXPECT_EQ(model.GetPlayableSequence(5, true), model.GetSequence(5));
    // Skipping 5 now leads back to 5. Without an end to the search this call would never return.
    model.GetSequence(5)->SetFollowOnIndex(5);
    EXPECT_EQ(model.GetPlayableSequence(5, false), nullptr);
}

TEST(Model, FidgetSettingsFollowTheFidgetSequences)
{
    CModel fidgety;
    fidgety.ResetToDefaults();
    AddNamed(&fidgety, {"Fidget1", "Fidget2"});
    // Makes "Fidget2" the continuation of "Fidget1". The prefix search then gives only {0}, the
    // head of the chain, and it matches "fidget" to "Fidget1" without regard to case.
    fidgety.GetSequence(0)->SetFollowOnIndex(1);
    std::vector<std::uint32_t> fidgets;
    fidgety.CollectSequencesByPrefix(fidgets, "fidget", true);
    EXPECT_EQ(fidgets, (std::vector<std::uint32_t>{0}));
    fidgety.UpdateFidgetSettings();
    EXPECT_NE(fidgety.GetFidgetSettings(), nullptr);

    CModel still;
    still.ResetToDefaults();
    AddNamed(&still, {"Fidget"});
    still.UpdateFidgetSettings();
    ASSERT_NE(still.GetFidgetSettings(), nullptr);
    // The settings are known to exist at this point, so the next update has to remove them; merely
    // not making new ones would leave the old ones behind.
    still.Clear();
    still.UpdateFidgetSettings();
    EXPECT_EQ(still.GetFidgetSettings(), nullptr);
}

class ModelFiles : public DataFolderTest {
protected:
    // Changes the model as well as reading it: the compiled name stays set afterwards. Files put
    // as "Door" or "Axe" carry the same stored name, and the list still finds entries by their
    // file names.
    std::string Compiled(CModel& model)
    {
        model.SetCompiledName("-Goblin");
        return BinaryOf(model);
    }
};

// Every damaged form must make Load return false and leave no sequences, even when the damage
// comes after a part that reads well, as in the file cut short.
TEST_F(ModelFiles, BadCompiledFilesLeaveTheModelEmpty)
{
    ScopedScreenDepth screen(16);
    CModel            good;
    good.ResetToDefaults();
    AddNamed(&good, {"Idle", "Walk"});
    const std::string bytes = Compiled(good);
    CModel            empty;
    empty.ResetToDefaults();
    // The empty form ends with the 4-byte count and the 4-byte length of the compiled name, hence
    // the 8. The position fits `bytes` only while both models write equally much before the count,
    // so a longer property value set on `good` alone would move it.
    const std::size_t count = BinaryOf(empty).size() - 8;  // where the sequence count stands

    // Works on a copy, so `bytes` stays whole for the load that must succeed at the end.
    auto withCount = [&](std::uint32_t value) {
        std::string changed = bytes;
        std::memcpy(&changed[count], &value, 4);
        return changed;
    };
    std::string longName = bytes;
    const std::uint32_t huge = 0x7FFFFFFF;
    std::memcpy(&longName[count + 4], &huge, 4);  // the compiled name's length
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"no sequences", withCount(0)},
        {"count of 0xFFFFFFFF", withCount(0xFFFFFFFFu)},
        {"name longer than the file", longName},
        {"sequence cut short", bytes.substr(0, bytes.size() - 10)},
    };
    for (const auto& c : cases) {
        Put("Data/Cache/Models/Goblin.mdl16", c.file);
        CModel model;
        EXPECT_FALSE(model.Load("Models", "Goblin")) << c.what;
        EXPECT_EQ(model.GetSequenceCount(), 0u) << c.what;
    }

    // The whole bytes go to the same path under the same depth. That this load succeeds shows the
    // failures above came from the damage and not from a wrong file name.
    Put("Data/Cache/Models/Goblin.mdl16", bytes);
    CModel model;
    ASSERT_TRUE(model.Load("Models", "Goblin"));
    EXPECT_EQ(model.GetSequenceCount(), 2u);
    EXPECT_STREQ(model.GetShortName(), "Goblin");
    EXPECT_EQ(model.GetDefaultSequenceIndex(), 0);

    // A file that does not exist counts as success, unlike a damaged one. Callers who need
    // sequences must look at the count and not just at the result.
    CModel missing;
    EXPECT_TRUE(missing.Load("Models", "Door"));  // no compiled file: an empty model
    EXPECT_EQ(missing.GetSequenceCount(), 0u);
}

TEST_F(ModelFiles, EntitiesOfAnEmptyListAndOfAModelWithoutIdle)
{
    // No model file has been put yet, so the list has no entries, and even index 0 gives no
    // entity.
    GetModelList().SetFolder("Models", "Models", 0);
    EXPECT_EQ(CModel::CreateEntity(0, CEntityAnimated::GetStaticClassInfo(), nullptr), nullptr);

    ScopedScreenDepth screen(16);
    CModel            door;
    door.ResetToDefaults();
    AddNamed(&door, {"Open", "Shut"});
    Put("Data/Cache/Models/Door.mdl16", Compiled(door));
    // The new file shows up only when the folder is set again, so this must follow Put.
    GetModelList().SetFolder("Models", "Models", 0);
    ASSERT_EQ(GetModelList().GetCount(), 2u);  // "!Unknown Model" and "Door"
    // The caller owns the entity. The list has entries 0 and 1, so index 5 lies past its end.
    std::unique_ptr<CEntityBase> entity(CModel::CreateEntity(5, CEntityAnimated::GetStaticClassInfo(), nullptr));
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->GetModelIndex(), 0u);  // past the end: entry 0
    std::unique_ptr<CEntityBase> doorEntity(CModel::CreateEntity(1, CEntityAnimated::GetStaticClassInfo(), nullptr));
    ASSERT_NE(doorEntity, nullptr);
    EXPECT_EQ(doorEntity->GetSequenceIndex(), 0);  // no "Idle": sequence 0
    GetModelList().SetFolder("Models", "", 0);
}

TEST(Model, PropertiesSetByCategoryPathOrOldName)
{
    // Each value set under the given name must land where the registered bare name reads it.
    const struct {
        CClassInfo* kind;
        const char* given;
        const char* bare;
        const char* value;
    } cases[] = {
        {CModel::GetStaticClassInfo(), "Debug/Sorting Y", "Sorting Y", "-12"},
        {CModel::GetStaticClassInfo(), "Seq./Default Sequence", "Default Sequence", "Walk"},
        {CModel::GetStaticClassInfo(), "move/max velocity", "Max Velocity", "40"},
        {CModel::GetStaticClassInfo(), "Velocity", "Max Velocity", "41"},
        {CModel::GetStaticClassInfo(), "Move/Friction", "Bounce Friction", "0.5"},
        {CRotationSequence::GetStaticClassInfo(), "Sort/Sorting Y Offset", "Sorting Y Offset", "7"},
        {CRotationSequence::GetStaticClassInfo(), "Load/Always Visible", "Always Visible", "1"},
        {CRotationSequence::GetStaticClassInfo(), "Always Visable", "Always Visible", "1"},
    };
    for (const auto& c : cases) {
        // Two fresh objects of the same class: one is set under the given name, the other under
        // the bare name, and both must end with the same text.
        std::unique_ptr<CObject> byName(c.kind->CreateInstance(0, 0)), expected(c.kind->CreateInstance(0, 0));
        byName->ResetToDefaults();
        expected->ResetToDefaults();
        const CProperty* property = c.kind->FindProperty(c.bare);
        ASSERT_NE(property, nullptr) << c.bare;
        CStr before, after, wanted;
        // The text before the change guards against a name that is silently ignored: if both names
        // were ignored, `after` and `wanted` would still agree.
        property->GetValueText(byName.get(), before);
        byName->SetPropertyFromText(c.given, c.value, nullptr);
        expected->SetPropertyFromText(c.bare, c.value, nullptr);
        property->GetValueText(byName.get(), after);
        property->GetValueText(expected.get(), wanted);
        EXPECT_STRNE(after.GetCString(), before.GetCString()) << c.given;
        EXPECT_STREQ(after.GetCString(), wanted.GetCString()) << c.given;
    }
    // The loop compares texts only; this part checks that the values reach the getters the rest of
    // the program uses.
    CModel model;
    model.ResetToDefaults();
    model.SetPropertyFromText("Debug/Sorting Y", "5", nullptr);
    model.SetPropertyFromText("Seq./Default Sequence", "Run", nullptr);
    EXPECT_EQ(model.GetSortingY(), 5);
    EXPECT_STREQ(model.GetDefaultSequenceName(), "Run");
}

TEST(Model, AnOldDeathSoundBecomesADeathActionThatPlaysIt)
{
    CModel model;
    model.ResetToDefaults();
    model.ReadCustomProperties("death sound", "No Such Sound.wav", nullptr);
    // The cast gives null both for no action and for an action of another class, so one check
    // covers the two.
    const auto* play = dynamic_cast<const CPlaySoundAction*>(model.GetDeathAction());
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->m_nSound, kNoIndex);  // a name the sound list lacks plays nothing
}

TEST_F(ModelFiles, NoModelAndUnknownModelsSurviveAnotherModelList)
{
    ScopedScreenDepth screen(16);
    CModel            compiled;
    compiled.ResetToDefaults();
    AddNamed(&compiled, {"Idle"});
    const std::string file = Compiled(compiled);
    for (const char* name : {"Door", "Goblin"})
        Put(std::string("Data/Cache/Models/") + name + ".mdl16", file);
    GetModelList().SetFolder("Models", "Models", 0);
    ASSERT_EQ(GetModelList().GetCount(), 3u);  // the fallback entry is built in front
    EXPECT_STREQ(GetModelList().GetItemName(0), "!Unknown Model");

    CModel model;
    model.ResetToDefaults();
    AddNamed(&model, {"Idle"});
    // The list has three entries here, so "Goblin" is at index 2 at most; after the change below
    // it is at 3. Both saved forms must therefore keep the name, since a saved index would point
    // at another model.
    model.SetPropertyFromText("Explosion", "Goblin", nullptr);  // "Also Render" stays none
    const std::string text = WriteText(model);
    const std::string bytes = BinaryOf(model);

    // Another model list: "Axe" comes before the others, and data now supplies the fallback.
    Put("Data/Cache/Models/Axe.mdl16", file);
    Put("Data/Cache/Models/!Unknown Model.mdl16", file);
    GetModelList().SetFolder("Models", "Models", 0);
    // Four files give four entries: when a file supplies the fallback, no second one is built.
    ASSERT_EQ(GetModelList().GetCount(), 4u);
    const std::uint32_t goblin = GetModelList().FindIndexByName("Goblin", 0);
    ASSERT_EQ(goblin, 3u);

    CModel fromText, fromBinary;
    fromText.ResetToDefaults();
    ASSERT_TRUE(LoadText(fromText, text));
    ASSERT_TRUE(ReadBinaryFrom(bytes, &fromBinary));
    // The reference that was never set comes back as 0 in both forms, while the one that was set
    // follows its name to the new index.
    for (const CModel* read : {&fromText, &fromBinary}) {
        EXPECT_EQ(read->GetAlsoRenderIndex(), 0u);
        EXPECT_EQ(read->GetExplosionModel(), goblin);
    }

    // Names the list lacks read as the fallback entry, for models and for entities alike.
    model.SetPropertyFromText("Also Render", "Ghost", nullptr);
    EXPECT_STREQ(GetModelList().GetItemName(model.GetAlsoRenderIndex()), "!Unknown Model");
    CEntityAnimated entity;
    entity.SetPropertyFromText("Model", "Ghost", nullptr);
    EXPECT_STREQ(GetModelList().GetItemName(entity.GetModelIndex()), "!Unknown Model");
    GetModelList().SetFolder("Models", "", 0);
}

TEST(Model, IndestructibleIsANamedHitPointValueOutsideTheRange)
{
    const struct {
        const char* text;
        float       stored;
    } cases[] = {{"Indestructible", 0.0f}, {"indestructible", 0.0f}, {"0", 0.0f}, {"0.5", 1.0f}, {"250", 250.0f}};
    const CProperty* property = CModel::GetStaticClassInfo()->FindProperty("Max Hit Points");
    ASSERT_NE(property, nullptr);
    for (const auto& c : cases) {
        CModel model;
        model.ResetToDefaults();
        // Sets another value first, so that a stored 0 must come from the text under test and not
        // from the default.
        model.SetPropertyFromText("Damage/Max Hit Points", "77", nullptr);
        model.SetPropertyFromText("Damage/Max Hit Points", c.text, nullptr);
        EXPECT_FLOAT_EQ(model.GetMaxHitPoints(), c.stored) << c.text;
        CStr text;
        property->GetValueText(&model, text);
        // The cast to int drops the decimals std::to_string would write for a float: 250.0f gives
        // "250". A stored 0 reads back as the name even when it was set as "0", while "0.5" is
        // raised to 1.
        EXPECT_STREQ(text.GetCString(), c.stored == 0.0f ? "Indestructible" : std::to_string(int(c.stored)).c_str());
    }
}

TEST_F(ModelFiles, TheModelListNamesAuthoredSourcesAndEntitiesNameSequencesOfTheirModel)
{
    ScopedScreenDepth screen(16);
    CModel            goblin;
    goblin.ResetToDefaults();
    AddNamed(&goblin, {"Idle", "Walk", "Attack"});
    Put("Data/Cache/Models/Monsters/Goblin.mdl16", Compiled(goblin));
    GetModelList().SetFolder("Models", "Models", 0);
    // Entries in subfolders go by their path below the models folder, so "Goblin" alone is not the
    // name used here.
    const std::uint32_t index = GetModelList().FindIndexByName("Monsters/Goblin", 0);
    ASSERT_NE(index, kNoIndex);
    CStr source;
    // The path names the authored text file in the folder with the "-", not the cache file put
    // above. The test puts no such file, so the path is worked out without one.
    ASSERT_TRUE(GetModelList().GetSourceFileOf(GetModelList().GetAt(index), source));
    EXPECT_STREQ(source.GetCString(), "Models/Monsters/-Goblin/Properties.txt");

    // "Cur Sequence" reads and writes names of the sequences of the entity's own model.
    std::unique_ptr<CEntityBase> entity(CModel::CreateEntity(index, CEntityAnimated::GetStaticClassInfo(), nullptr));
    ASSERT_NE(entity, nullptr);
    // Lower case still finds "Attack", the third name and so index 2. Reading it back gives the
    // model's own spelling.
    entity->SetPropertyFromText("Cur Sequence", "attack", nullptr);
    EXPECT_EQ(entity->GetSequenceIndex(), 2);
    const CProperty* current = entity->GetClassInfo()->FindProperty("Cur Sequence");
    ASSERT_NE(current, nullptr);
    CStr text;
    current->GetValueText(entity.get(), text);
    EXPECT_STREQ(text.GetCString(), "Attack");
    GetModelList().SetFolder("Models", "", 0);
}
