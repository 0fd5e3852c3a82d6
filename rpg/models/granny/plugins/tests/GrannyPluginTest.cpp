/*
 * Checks how render slots, attachments and item overrides resolve on mounted sample models and
 * plug-ins loaded from text. GrannyPlugins mounts the models and builds a model plug-in;
 * ModelOverrides adds a character whose entity plug-in receives the item names. Its SetUp calls
 * the base SetUp first, because the later steps build on the mounted lists.
 */
#include "rpg/models/granny/plugins/GrannyPluginForCModel.h"

#include "platform/granny/GlbSamples.h"

#include "rpg/ai/plugins/PlugInEvents.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/models/granny/GrannyModelFile.h"
#include "rpg/models/granny/composite/PlugInBehaviorQURNCharacterCompositeGrannyModelOverride.h"
#include "rpg/models/granny/composite/QURNCharacterCompositeGrannyModelAttachment.h"
#include "rpg/models/granny/composite/QURNCharacterCompositeGrannyPluginForCEntityBase.h"
#include "rpg/models/granny/composite/QURNCharacterCompositeGrannyPluginForCModel.h"
#include "rpg/models/granny/plugins/GrannyModelAttachment.h"
#include "rpg/models/granny/plugins/GrannyPluginForCEntityBase.h"
#include "rpg/models/granny/plugins/PlugInBehaviorGrannyModelOverride.h"
#include "rpg/models/granny/tests/GrannyCharacterFixture.h"
#include "rpg/rules/character/CharacterSlotType.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/plugins/ModelPluginHooks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The three models mounted by the fixture get these same bytes, so the tests tell them apart by
// list index and not by content.
std::string HeroBytes()
{
    const std::vector<std::uint8_t> hero = MakeSampleHeroModel();
    return std::string(hero.begin(), hero.end());
}

class GrannyPlugins : public GrannyCharacterTest {
protected:
    void SetUp() override
    {
        GrannyCharacterTest::SetUp();
        // Creatures/ORC and Other/Orc share a file-name part; Knight is not assigned.
        MountCharacter({{"Models3D/Creatures/ORC.MODEL.GR2", HeroBytes()},
                        {"Models3D/Other/Orc.MODEL.GR2", HeroBytes()},
                        {"Models3D/Knight.MODEL.GR2", HeroBytes()}});
        // Slot 0 draws Hero, slot 1 has no name and slot 2 asks for "Orc", which fits two assigned
        // models. Creatures/ORC is assigned before Other/Orc, and that order decides the expected
        // result for slot 2.
        m_plugin = PluginFromText(
            "Assigned Models=Array\r\n{\r\nItem Count=3\r\nGranny Index=Models3D/Hero\r\n"
            "Granny Index=Models3D/Creatures/ORC\r\nGranny Index=Models3D/Other/Orc\r\n}\r\n"
            "Render List=Array\r\n{\r\nItem Count=3\r\nModel Name=Hero\r\nModel Name=\r\nModel Name=Orc\r\n}\r\n");
    }
    // Expected indexes are looked up by full path, so the tests do not depend on the order in
    // which the list holds its files.
    std::uint32_t Index(const char* name) const { return GetGrannyModelList().FindIndexByName(name, 0); }

    std::unique_ptr<CGrannyPluginForCModel> m_plugin;
};

TEST_F(GrannyPlugins, RenderSlotsResolveAmongTheAssignedModelsByFileNamePart)
{
    ASSERT_EQ(m_plugin->GetSlotCount(), 3u);
    EXPECT_EQ(m_plugin->GetRenderSlotModelIndex(0), Index("Models3D/Hero"));
    EXPECT_EQ(m_plugin->GetRenderSlotModelIndex(1), 0u) << "an empty name";
    EXPECT_EQ(m_plugin->GetRenderSlotModelIndex(2), Index("Models3D/Creatures/ORC")) << "case ignored, the first wins";
    EXPECT_EQ(m_plugin->GetRenderSlotModelIndex(3), 0u) << "past the render list";
    EXPECT_EQ(m_plugin->FindAssignedModel("Knight"), 0u) << "not assigned";

    // An entity override replaces the render list's model; one naming an unassigned model
    // leaves the render list's.
    CGrannyPluginForCEntityBase entity;
    // The render list names Hero for slot 0, so the ORC index expected below can come only from
    // the override. The lower-case spelling also exercises the comparison that ignores case.
    entity.SetOverrideName(0, "orc");
    // The name is stored, but Knight is not among the assigned models and resolves to 0, so slot 2
    // falls back to its render-list name "Orc".
    entity.SetOverrideName(2, "Knight");
    EXPECT_EQ(GetSlotModelIndex(0, m_plugin.get(), &entity), Index("Models3D/Creatures/ORC"));
    EXPECT_EQ(GetSlotModelIndex(2, m_plugin.get(), &entity), Index("Models3D/Creatures/ORC"));
    // Slot 0 does have an override here, but without a model plug-in there are no assigned models
    // to search.
    EXPECT_EQ(GetSlotModelIndex(0, nullptr, &entity), 0u);
    EXPECT_EQ(GetSlotModelIndex(0, m_plugin.get(), nullptr), Index("Models3D/Hero"));
    entity.SetOverrideName(0, nullptr);
    EXPECT_EQ(entity.GetOverrideName(0), nullptr);
    // The limit is 256, so 255 is the last slot allowed and 256 the first refused. The count of 3
    // comes from the earlier write to slot 2, which grew the array to hold slots 0 to 2.
    entity.SetOverrideName(kMaxGrannyRenderSlots, "Orc");
    EXPECT_EQ(entity.GetOverrideCount(), 3u) << "a slot past the limit is refused";
}

TEST_F(GrannyPlugins, AttachmentsAreReadAndCheckedSlotByIndex)
{
    // The hero's bones are in the bone-name list once a model is loaded.
    ASSERT_NE(Model("Models3D/Hero"), nullptr);
    auto composite = std::make_unique<CQURNCharacterCompositeGrannyPluginForCModel>();
    auto* attached = new CQURNCharacterCompositeGrannyModelAttachment;
    ASSERT_TRUE(LoadText(*attached, "CQURNCharacterCompositeGrannyModelAttachment\r\n{\r\nAttachment Bone=Bip01 Head\r\n"
                                    "Parent Model Slot=No Such Slot\r\n}\r\n"));
    // Loading turned the bone's name into an index. Only its sign is checked, as the exact
    // position depends on the bone-name list.
    EXPECT_GT(attached->GetAttachmentBone(), 0);
    EXPECT_EQ(attached->GetParentSlot(), -1) << "an unknown slot type is kept as the invalid index";
    auto* unknownBone = new CGrannyModelAttachment;
    ASSERT_TRUE(LoadText(*unknownBone, "CGrannyModelAttachment\r\n{\r\nAttachment Bone=Bip01 Tail\r\n}\r\n"));
    // A bone name the list lacks is kept as -1, which differs from the 0 reported for a slot that
    // has no attachment.
    EXPECT_EQ(unknownBone->GetAttachmentBone(), -1);

    auto* attachments = static_cast<CArrayProperty*>(composite->GetClassInfo()->FindProperty("Attachments/Attachments"));
    // Three entries make room for the two objects and leave index 0 null, the case of a slot
    // inside the array without an attachment.
    attachments->Resize(composite.get(), 3);
    // From here the plug-in owns both objects, so the test must not delete them.
    composite->m_Attachments[1] = attached;
    composite->m_Attachments[2] = unknownBone;
    EXPECT_EQ(composite->GetAttachmentBone(0), 0) << "no attachment object";
    EXPECT_EQ(composite->GetAttachmentParentSlot(0), 0);
    EXPECT_EQ(composite->GetAttachmentBone(1), attached->GetAttachmentBone());
    EXPECT_EQ(composite->GetAttachmentBone(7), 0) << "past the array";
    EXPECT_EQ(attachments->GetItemNames(), &GetCharacterSlotTypeList()) << "slot arrays are named by slot type";
    // The derived class names its slots through its own property; this reads the base class's
    // property to show that it was not changed as well.
    const auto* baseList = static_cast<const CArrayProperty*>(
        CGrannyPluginForCModel::GetStaticClassInfo()->FindProperty("Attachments/Attachments"));
    EXPECT_EQ(baseList->GetItemNames(), nullptr) << "the base class keeps its plain arrays";
}

// Items equipped one after another on a character with a Granny entity plug-in.
class ModelOverrides : public GrannyPlugins {
protected:
    void SetUp() override
    {
        GrannyPlugins::SetUp();
        m_character = std::make_unique<CEntityAnimated>();
        // Only a view of the object stored in the character's dynamic value; it must not be used
        // after m_character is gone.
        m_entity = new CQURNCharacterCompositeGrannyPluginForCEntityBase;
        *static_cast<CObject**>(m_character->GetOrCreateDynamicValue(EntityPluginProperty())) = m_entity;
        // OnSelected visits only slots below GetOverrideCount, so the array has to grow before an
        // item can write to it. Writing slot 1 makes the count 2, and clearing the name afterwards
        // does not shrink it.
        m_entity->SetOverrideName(1, "Body");  // two slots
        m_entity->SetOverrideName(1, nullptr);
        m_selection.character = m_character.get();
    }
    // Builds an item with an empty name for slot 0 and the given one for slot 1, so all items made
    // here compete for the same slot.
    static std::unique_ptr<CPlugInBehaviorGrannyModelOverride> Item(const char* slot1)
    {
        auto item = std::make_unique<CPlugInBehaviorGrannyModelOverride>();
        EXPECT_TRUE(LoadText(*item, std::string("CPlugInBehaviorGrannyModelOverride\r\n{\r\n"
                                                "Override Names=Array\r\n{\r\nItem Count=2\r\nModel Name=\r\nModel Name=") +
                                        slot1 + "\r\n}\r\n}\r\n"));
        return item;
    }

    std::unique_ptr<CEntityAnimated>                   m_character;
    CQURNCharacterCompositeGrannyPluginForCEntityBase* m_entity = nullptr;  // the character's
    PlugInSelectionRecord                                   m_selection;
};

TEST_F(ModelOverrides, AnItemReplacesASlotModelAndWithdrawingLeavesAnotherItemsName)
{
    auto helmet = Item("Helmet"), hood = Item("Hood");
    helmet->OnSelected(m_selection);
    EXPECT_STREQ(m_entity->GetOverrideName(1), "Helmet");
    EXPECT_EQ(m_entity->GetOverrideName(0), nullptr) << "an empty name leaves its slot alone";
    EXPECT_TRUE(helmet->IsOverrideActive());

    hood->OnSelected(m_selection);
    // Slot 1 now holds "Hood", which differs from the helmet's own "Helmet", so the slot is left
    // alone. The helmet still becomes inactive, as its withdrawal ran to the end.
    helmet->OnDeselected(m_selection);
    EXPECT_STREQ(m_entity->GetOverrideName(1), "Hood") << "the other item's name stays";
    EXPECT_FALSE(helmet->IsOverrideActive());
    hood->OnDeselected(m_selection);
    EXPECT_EQ(m_entity->GetOverrideName(1), nullptr);

    // Without a character, or with a plug-in of another class, nothing changes.
    PlugInSelectionRecord nobody;
    helmet->OnSelected(nobody);
    EXPECT_FALSE(helmet->IsOverrideActive());
    helmet->OnSelected(m_selection);
    // The helmet was applied by the line before. With no wearer to be found, the withdrawal
    // returns before it touches the flag.
    helmet->OnDeselected(nobody);
    EXPECT_TRUE(helmet->IsOverrideActive()) << "kept while the owner is missing";
}

}  // namespace
