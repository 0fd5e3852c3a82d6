// The merchant's share of a character-sheet refresh and of a restock, each against the same work
// done plainly:
//   BM_InventoryCopiesFill   the sheet's two copies (a hundred carried swords, a hundred in the
//                            merchant's stock) filled for the viewer, against the same fields of
//                            the same items copied into a vector of plain structs;
//   BM_RestockTenLinesOfTen  a merchant's restock of ten stock lines of ten swords each, against
//                            the lines' generator called directly for the hundred items into an
//                            emptied inventory.
// Both sides read their price factor and item source through bench::Hide; the pair timer
// alternates which side runs first. Reported as `plain_over_ours` (above 1.0 ours is faster).
// Run from a Release build.
#include "bench/Hide.h"
#include "bench/PairTimer.h"
#include "rpg/content/fuzz/FuzzGameData.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryClientData.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/merchants/MerchantAI.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/rules/items/InventoryItemGenerator.h"
#include "rpg/world/entities/EntityBase.h"

#include "platform/win32/Backend.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kItems = 100;
constexpr int kLines = 10;

struct SScene {
    std::unique_ptr<CEntityBase> hero, stock;
    CAICharacterProfile*         profile = nullptr;    // the hero's
    CAIInventory*                carried = nullptr;    // the hero's
    CAIInventory*                goods = nullptr;      // the stock's
    CMerchantAI*                 merchant = nullptr;   // the stock's
    std::unique_ptr<CInventoryItemGenerator> generator;  // one line's
};

std::unique_ptr<CEntityBase> MakePart()
{
    auto part = std::make_unique<CEntityBase>();
    part->ResetToDefaults();
    return part;
}

template <typename T>
T* Attach(CEntityBase& part, T* ai)
{
    ai->ResetToDefaults();
    part.AddAI(ai);
    return ai;
}

CObject* LoadText(const std::string& text)
{
    CFileBuf bytes(const_cast<char*>(text.data()), static_cast<int>(text.size()), false);
    CObject* object = LoadObjectFromBuffer(bytes, 0, nullptr);
    if (!object) std::abort();
    return object;
}

SScene& Scene()
{
    static SScene scene = [] {
        SelectBackend("headless");
        MountFuzzGameData("merchant-bench");
        SScene made;
        made.hero = MakePart();
        made.profile = Attach(*made.hero, new CAICharacterProfile);
        made.profile->InitializeStats(false);
        made.carried = Attach(*made.hero, new CAIInventory);
        made.stock = MakePart();
        made.goods = Attach(*made.stock, new CAIInventory);
        const std::string generator = "CInventoryItemGeneratorBasic\n{\nItems=Array\n{\n"
                                      "Array Item=CInventoryItemGeneratorBasicItem\n{\nItem=Items/Sword\n}\n}\n}\n";
        std::string lines;
        for (int i = 0; i < kLines; ++i) lines += "Array Item=CMerchantListItem\n{\nItem=" + generator + "}\n";
        made.merchant = static_cast<CMerchantAI*>(LoadText("CMerchantAI\n{\nItems=Array\n{\n" + lines + "}\n}\n"));
        made.stock->AddAI(made.merchant);
        made.generator.reset(static_cast<CInventoryItemGenerator*>(LoadText(generator)));
        CInventoryItemList& items = GetInventoryItemList();
        const CObject* sword = items.GetAt(items.FindIndexByName("Sword", 0));
        if (!sword) std::abort();
        for (int i = 0; i < kItems; ++i) {
            made.carried->AddItem(static_cast<CInventoryItem*>(sword->Clone(0, 0)), made.hero.get());
            made.goods->AddItem(static_cast<CInventoryItem*>(sword->Clone(0, 0)), nullptr);
        }
        return made;
    }();
    return scene;
}

struct SPlainEntry {
    CStr          name, description;
    std::uint32_t image, groupingCategory, slot, subSlot;
    bool          selected, magic, requirementsMet;
    std::int32_t  price, baseValue, selectID, quantity;
};

}  // namespace

// The copy's fields of every item of the inventory into plain structs; out of line, like a call
// into our library.
BENCH_OUT_OF_LINE void PlainCopy(CAIInventory& inventory, CAICharacterProfile& profile, float factor,
                                 std::vector<SPlainEntry>& out)
{
    out.resize(inventory.GetItemCount());
    for (std::uint32_t i = 0; i < inventory.GetItemCount(); ++i) {
        CInventoryItem& item = *inventory.GetItemAt(i);
        SPlainEntry&    entry = out[i];
        entry.name = item.GetWholeItemDisplayName();
        entry.description = item.GetDescriptionWithWeight(&profile);
        entry.image = item.GetInventoryWindowImage();
        entry.selected = item.IsCurrentlyUsedByPlayer();
        entry.magic = item.IsMagic();
        entry.groupingCategory = item.GetGroupingCategory();
        entry.slot = item.GetSlotUsedIn();
        entry.subSlot = item.GetSubSlotUsedIn();
        const float value = item.GetValue(&profile);
        entry.price = RoundToInt32(value * factor);
        entry.baseValue = RoundToInt32(value);
        entry.selectID = item.GetUniqueSelectID();
        entry.quantity = item.GetItemCount();
        entry.requirementsMet = item.MeetsRequirements(profile);
    }
}

// The hundred items of the generator into the emptied inventory, as a restock stores them.
BENCH_OUT_OF_LINE void PlainRestock(CInventoryItemGenerator& generator, CAIInventory& inventory,
                                    CAICharacterProfile* context)
{
    inventory.DeleteAllItems(nullptr);
    for (int i = 0; i < kLines * 10; ++i) {
        CInventoryItem* item = generator.CreateBaseItem(context);
        if (!item) continue;
        item->SetStackSize(20);
        inventory.AddItem(item, nullptr);
    }
}

namespace {

void BM_InventoryCopiesFill(benchmark::State& state)
{
    SScene&              scene = Scene();
    CInventoryClientData own, stock;
    own.ResetToDefaults();
    stock.ResetToDefaults();
    std::vector<SPlainEntry> plainOwn, plainStock;
    ReportSpeedRatio(
        state, "plain_over_ours",
        [&] {
            float       factor = 1.5f;
            CEntityBase* hero = scene.hero.get();
            bench::Hide(factor);
            bench::Hide(hero);
            own.Fill(hero, factor, hero, false);
            stock.Fill(scene.stock.get(), factor, hero, true);
            benchmark::DoNotOptimize(own.GetItem(kItems - 1));
            benchmark::DoNotOptimize(stock.GetItem(kItems - 1));
        },
        [&] {
            float         factor = 1.5f;
            CAIInventory* carried = scene.carried;
            bench::Hide(factor);
            bench::Hide(carried);
            PlainCopy(*carried, *scene.profile, factor, plainOwn);
            PlainCopy(*scene.goods, *scene.profile, factor, plainStock);
            benchmark::DoNotOptimize(plainOwn.back());
            benchmark::DoNotOptimize(plainStock.back());
        });
}
BENCHMARK(BM_InventoryCopiesFill)->Unit(benchmark::kMicrosecond);

void BM_RestockTenLinesOfTen(benchmark::State& state)
{
    SScene& scene = Scene();
    auto    plainStock = MakePart();
    auto*   plainGoods = Attach(*plainStock, new CAIInventory);
    ReportSpeedRatio(
        state, "plain_over_ours",
        [&] {
            CEntityBase* stock = scene.stock.get();
            bench::Hide(stock);
            g_FirstRandom.Seed(68);
            scene.merchant->Restock(stock);
            benchmark::DoNotOptimize(scene.goods->GetItemCount());
        },
        [&] {
            CInventoryItemGenerator* generator = scene.generator.get();
            bench::Hide(generator);
            g_FirstRandom.Seed(68);
            PlainRestock(*generator, *plainGoods, CAICharacterProfile::GetLocalPlayerProfile());
            benchmark::DoNotOptimize(plainGoods->GetItemCount());
        });
}
BENCHMARK(BM_RestockTenLinesOfTen)->Unit(benchmark::kMicrosecond);

}  // namespace
