/*
 * Constructing a PlayerWithItems writes and mounts the rule files on the first use in the process,
 * then builds a font and a player, fills the player's inventory and passes the result to the local
 * character sheet, where the benchmarks find the items. The sheet and the toolkit's default font
 * are process-wide, and the destructor clears both, so two instances must not overlap in time.
 */
#pragma once
// Shared by the inventory screens' benchmarks: a scratch data folder with five slot types and
// four grouping categories (DejaVu Sans as its font), and a player whose local character sheet
// holds 60 items spread over them.
#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/Property.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/fonts/bench/FontBenchSupport.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/rules/character/CharacterSlotType.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/world/entities/EntityBase.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace inventory_bench {

constexpr int kItems = 60;
inline const char* const kSlotTypes[] = {"Hand", "Weapon", "Armor", "Ring", "HotKey"};
inline const char* const kCategories[] = {"General", "Weapons", "Potions", "Quest Items"};

inline void PutFile(const std::string& folder, const std::string& path, const std::string& text)
{
    // An ofstream creates no folders, so the path's parents have to exist before the file is
    // opened.
    std::filesystem::create_directories(std::filesystem::path(folder + "/" + path).parent_path());
    std::ofstream(folder + "/" + path, std::ios::binary) << text;
}

inline void SetProperty(CObject& object, const char* property, const char* value)
{
    // A name the class does not have is skipped without a message, so a misspelt property leaves
    // the item at its default.
    if (const CProperty* found = object.GetClassInfo()->FindProperty(property))
        found->ReadValueText(&object, value, nullptr);
}

// The player with 60 items on the local sheet and the toolkit's default font; both go with it.
struct PlayerWithItems {
    PlayerWithItems()
    {
        // Both statics are initialised once, by the first construction; later players reuse the
        // same mounted folder.
        static const PrivateScratchFolder folder("inventory-bench");
        static const bool mounted = [] {
            const std::string root = folder.Path().string();
            MountBenchDataFolder(root);
            PutFile(root, "Resources/Character Slot Types/!None.CharacterSlotType", "CCharacterSlotType\n{\n}\n");
            for (const char* slot : kSlotTypes)
                PutFile(root, std::string("Resources/Character Slot Types/") + slot + ".CharacterSlotType",
                        "CCharacterSlotType\n{\nNumber Of Slots=2\n}\n");
            // Counts down through the categories, so each gets its own priority: General 4,
            // Weapons 3, Potions 2, Quest Items 1.
            float priority = 4.0f;
            for (const char* category : kCategories)
                PutFile(root, std::string("Resources/Inventory/Grouping Catagories/") + category +
                                  ".InventoryGroupingCategory.txt",
                        "CInventoryGroupingCategory\n{\nSort Priority=" + std::to_string(priority--) + "\n}\n");
            GetCharacterSlotTypeList().SetFolder("Character Slot Types", "Resources|Character Slot Types", 0);
            return true;
        }();
        (void)mounted;
        font = std::make_unique<CFont>();
        font->SetPointSize(10.0f);
        GetToolkitState().defaultFont = font.get();
        player = std::make_unique<CEntityBase>();
        player->ResetToDefaults();
        auto* profile = new CAICharacterProfile;
        profile->ResetToDefaults();
        player->AddAI(profile);
        auto* inventory = new CAIInventory;
        inventory->ResetToDefaults();
        player->AddAI(inventory);
        for (int i = 0; i < kItems; ++i) {
            auto* item = new CInventoryItem;
            item->ResetToDefaults();
            SetProperty(*item, "Display Name", ("Item " + std::to_string(i)).c_str());
            // The steps 7 and 3 share no factor with 5 and 4, so neighbours differ and 20 items in
            // a row cover every pair of slot type and category; 60 items hold each pair three
            // times. Item 1 gets 7 % 5 = 2, Armor, and 3 % 4 = 3, Quest Items.
            SetProperty(*item, "Slot Used In", kSlotTypes[(i * 7) % 5]);
            SetProperty(*item, "Catagory for display Grouping", kCategories[(i * 3) % 4]);
            item->SetValue(static_cast<float>(i + 1));
            inventory->AddItem(item, player.get());
        }
        GetLocalCharacterClientData().FillFromCharacter(*profile, player.get());
    }
    ~PlayerWithItems()
    {
        // The sheet is emptied while the player still exists, and the toolkit's raw font pointer
        // is cleared before the font member is freed after this body.
        GetLocalCharacterClientData().Reset();
        player.reset();
        GetToolkitState().defaultFont = nullptr;
    }

    std::unique_ptr<CFont>       font;
    std::unique_ptr<CEntityBase> player;
};

}  // namespace inventory_bench
