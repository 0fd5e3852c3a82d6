// Plain pointers to map parts in objects that are saved: a holder that missed its part's end (a
// copy made without the part's subscription, a reference read back from a save) keeps the address
// of a freed part. Reading, describing and saving the reference must not reach through it: the
// reference counts as none from the moment the part is gone.

#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/properties/references/ObjectReferenceProperty.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/world/tests/WorldTestParts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A saved object that holds a part by a plain pointer, as the game's AIs and behaviours do.
class CPartHolder : public CObject {
    DECLARE_CLASS_INFO(CPartHolder)

public:
    ~CPartHolder() override { DestroyOwnFields(); }
    CObject* m_pPart = nullptr;  // "Part": borrowed
};

}  // namespace

IMPLEMENT_CLASS_INFO(CPartHolder, CObject, 1.0f)

void CPartHolder::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CObjectReferenceProperty("Part", MemberOffset(&CPartHolder::m_pPart), sizeof(CObject*), 0,
                                                  CLayerPart::GetStaticClassInfo(), nullptr));
}

namespace {

TEST(PartReferences, AReferenceKeptPastItsPartsEndReadsAndIsSavedAsNone)
{
    CPartHolder holder;
    holder.ResetToDefaults();
    auto part = std::make_unique<CTestBoxPart>();
    part->ResetToDefaults();
    holder.m_pPart = part.get();
    const CProperty* reference = holder.GetClassInfo()->FindProperty("Part");
    ASSERT_NE(reference, nullptr);
    CStr text;
    reference->GetValueText(&holder, text);
    EXPECT_STREQ(text.GetCString(), part->GetClassInfo()->GetName()) << "a live part is described";
    EXPECT_NE(WriteText(holder, StreamMode::SavedGame).find("Part=0x"), std::string::npos) << "and saved";

    part.reset();
    reference->GetValueText(&holder, text);
    EXPECT_STREQ(text.GetCString(), "");
    for (const StreamMode mode : {StreamMode::SavedGame, StreamMode::File})
        EXPECT_EQ(WriteText(holder, mode).find("Part=0x"), std::string::npos) << "the freed part is not written";
    const std::string binary =
        WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& stream) { holder.WriteBinary(stream); });
    EXPECT_FALSE(binary.empty());
}

}  // namespace
