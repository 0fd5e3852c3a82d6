// Materials stored in resource files ("PMT0" records): each kind made from its record, a loaded
// material of the same name winning over the stored values, damaged records refused, and the
// resource handler handing records to the current manager.

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/dat/Resource.h"
#include "racing/zel/src/phcore/materials/MaterialResource.h"
#include "racing/zel/src/phcore/materials/Surface.h"
#include "racing/zel/src/phcore/materials/SurfaceMgr.h"

#include "racing/zel/src/phcore/tests/MaterialTestSupport.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using StoredMaterialTest = MaterialFixture;

// A record of the kind's size: elasticity 0.126, friction 0.7, effect 3, sound 5; a surface's
// drag 0.1, width 2, height 0.5, depth 0.25, ptxindex 1 and 7, ptxthreshold 0.3 and 0.6, SndFx 12.
std::vector<std::uint8_t> Stored(int kind, const char* name)
{
    // Bytes not set below keep 0xCD: 0 to 3 in each kind, and 82 and 83 in a surface. A reader
    // that took them for zero or for data would show up in the tests.
    std::vector<std::uint8_t> record(kind == 0 ? 48 : kind == 1 ? 52 : 84, 0xCD);
    coreStoreS32(record.data() + 4, kind);
    std::memset(record.data() + 8, 0, 32);
    // The terminating zero is not copied but comes from the cleared field, so a name may have at
    // most 31 characters.
    std::memcpy(record.data() + 8, name, std::strlen(name));
    const auto f32 = [&](int at, float value) { std::memcpy(record.data() + at, &value, 4); };
    f32(40, 0.126f);
    f32(44, 0.7f);
    if (kind >= 1) {
        coreStoreU16(record.data() + 48, 3);
        coreStoreU16(record.data() + 50, 5);
    }
    if (kind == 2) {
        f32(52, 0.1f);
        f32(56, 2.0f);
        f32(60, 0.5f);
        f32(64, 0.25f);
        coreStoreU16(record.data() + 68, 1);
        coreStoreU16(record.data() + 70, 7);
        f32(72, 0.3f);
        f32(76, 0.6f);
        coreStoreU16(record.data() + 80, 12);
    }
    return record;
}

TEST_F(StoredMaterialTest, EachKindIsMadeFromItsRecordListedButNotRegistered)
{
    phMaterialMgr* manager = phSurfaceMgr::Create(10);
    const int      listed = manager->Count();
    for (const int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        const auto      record = Stored(kind, "stored");
        // The size is passed on its own because the record's length depends on its kind; the
        // manager must read the kind from the record to know which class to make.
        phMaterialBase* material = manager->FixupResource(record.data(), static_cast<std::uint32_t>(record.size()));
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->Kind(), kind);
        EXPECT_STREQ(material->Name(), "stored");
        EXPECT_FLOAT_EQ(material->Elasticity(), 0.13f);   // rounded as every setter does
        EXPECT_FLOAT_EQ(material->Friction(), 0.7f);
        if (kind >= 1) {
            EXPECT_EQ(static_cast<phMaterial*>(material)->Effect(), 3);
            EXPECT_EQ(static_cast<phMaterial*>(material)->Sound(), 5);
        }
        if (kind == 2) {
            const auto* surface = static_cast<phSurface*>(material);
            EXPECT_FLOAT_EQ(surface->width, 2.0f);
            EXPECT_FLOAT_EQ(surface->depth, 0.25f);
            EXPECT_EQ(surface->ptxIndex[1], 7);
            EXPECT_FLOAT_EQ(surface->ptxThreshold[1], 0.6f);
            EXPECT_EQ(surface->sndFx, 12);
        }
    }
    // Count covers listed materials whether or not they have a registered name, so three records
    // of one name add 3 while Find knows none of them.
    EXPECT_EQ(manager->Count(), listed + 3);
    EXPECT_EQ(manager->Find("stored"), nullptr);

    // A plain manager knows no surfaces.
    phSurfaceMgr::Delete();
    const auto surface = Stored(2, "stored");
    // The full 84 bytes are passed, so the refusal comes from the kind and not from the length.
    // The answer is null here, not the default material that a refused text or binary entry gets.
    EXPECT_EQ(phMaterialMgr::GetInstance()->FixupResource(surface.data(), 84), nullptr);
    EXPECT_NE(console.find("Material type 2"), std::string::npos);
}

TEST_F(StoredMaterialTest, AMaterialLoadedUnderTheSameNameWins)
{
    phMaterialMgr*  manager = phMaterialMgr::GetInstance();
    phMaterialBase* loaded = manager->Load(Input("mtl tar { elasticity: 0.2 friction: 0.9 }"));
    const auto      record = Stored(1, "tar");
    // The stored object is still a new one, but it takes 0.2 and 0.9 from the loaded tar instead
    // of the record's own 0.126 and 0.7.
    phMaterialBase* stored = manager->FixupResource(record.data(), 52);
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored, loaded);
    EXPECT_FLOAT_EQ(stored->Elasticity(), 0.2f);
    EXPECT_FLOAT_EQ(stored->Friction(), 0.9f);
    EXPECT_EQ(manager->Find("tar"), loaded);
}

TEST_F(StoredMaterialTest, RecordsShortForTheirKindOrWithNumbersThatAreNotFiniteAreRefused)
{
    phMaterialMgr* manager = phSurfaceMgr::Create(10);
    const int      listed = manager->Count();
    auto           nan = Stored(0, "nan");
    const float    notANumber = std::nanf("");
    std::memcpy(nan.data() + 44, &notANumber, 4);
    auto infinite = Stored(2, "inf");
    const float infinity = INFINITY;
    std::memcpy(infinite.data() + 76, &infinity, 4);
    // Kind 1 needs 52 bytes and gets 48, kind 2 needs 84 and gets 83, and 7 bytes end inside the
    // kind field at 4 to 7. The NaN sits in friction at 44, the infinity in the second
    // ptxthreshold at 76, so the last float of a surface is checked as well. Size 0 must be
    // refused even though the pointer leads to a good record.
    const struct {
        std::vector<std::uint8_t> record;
        std::uint32_t             size;
    } cases[] = {{Stored(1, "short"), 48}, {Stored(2, "short"), 83}, {Stored(0, "tiny"), 7},
                 {nan, 48},                {infinite, 84},           {Stored(0, "ok"), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(manager->FixupResource(c.record.data(), c.size), nullptr) << c.size;
    // A refused record must not leave a half-made material in the list.
    EXPECT_EQ(manager->Count(), listed);
}

TEST_F(StoredMaterialTest, TheHandlerGivesRecordsToTheManagerWhileThereIsOne)
{
    auto            record = Stored(1, "kept");
    datResourceInfo resource{record.data(), 0, static_cast<std::uint32_t>(record.size()), 0};
    phMaterialResourceHandler(resource);   // no manager: the record is only shown
    EXPECT_NE(console.find("Material Base = "), std::string::npos);
    // Handling a record does not create a manager, unlike GetInstance.
    EXPECT_EQ(phMaterialMgr::Current(), nullptr);

    phMaterialMgr* manager = phMaterialMgr::GetInstance();
    const int      listed = manager->Count();
    // The same bytes are handed over again, so the first call must have left the record readable.
    phMaterialResourceHandler(resource);
    ASSERT_EQ(manager->Count(), listed + 1);
    // New materials go to the end of the list, so the old count is the index of the new one.
    EXPECT_STREQ(manager->Listed(listed)->Name(), "kept");
}

}   // namespace
