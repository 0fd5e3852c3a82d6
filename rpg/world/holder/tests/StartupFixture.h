#pragma once
// The start-up test fixture: a session over a small data folder that the session's start-up
// (LoadResources) reads: the rules, the damage types, the four entity categories, a canned
// object, a loading picture and the two cursors. Tear-down gives every list start-up set a
// folder back its empty folder.

#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/ai/base/proxies/CannedObject.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/resources/GeneralObjectList.h"
#include "rpg/core/shell/settings/ConfigFile.h"
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/core/sound/SoundList.h"
#include "rpg/core/sound/music/MusicList.h"
#include "rpg/core/sound/music/MusicMixer.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/granny/GrannyModelFile.h"
#include "rpg/models/granny/animation/GrannyAnimationFile.h"
#include "rpg/models/sequences/SequenceFileList.h"
#include "rpg/models/sequences/SequenceList.h"
#include "rpg/rules/character/CharacterSlotType.h"
#include "rpg/rules/damage/DamageTypeDefinition.h"
#include "rpg/rules/damage/DeathBehaviors.h"
#include "rpg/screens/options/PlayerControls.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/windows/MousePointer.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/world/holder/tests/SessionTestSupport.h"
#include "rpg/world/holder/tests/StartupDataFiles.h"
#include "rpg/world/map/MapFileList.h"
#include "rpg/world/rules/Rules.h"
#include "rpg/world/textures/SurfaceType.h"
#include "rpg/world/textures/TextureLists.h"
#include "rpg/world/textures/WaterWarpEffectFrame.h"

#include <gtest/gtest.h>

#include <string>

class StartupTest : public SessionTest {
protected:
    void SetUp() override
    {
        m_previousDepth = GetScreenBitsPerPixel();
        SetScreenBitsPerPixel(16);
        SessionTest::SetUp();
        // A small data folder: the rules, the damage types, the categories (the enemies red on the
        // mini-map), a canned object, a loading picture and the skin theme of the HUD that a
        // started game opens.
        Put("Data/Rules.txt", "CRules\r\n{\r\n\tFirst Map Name=Start\r\n}\r\n");
        Put("Data/Resources/QURN HUD Skin Theme.JWindowSkin", "CJWindowClassicTheme\r\n{\r\n}\r\n");
        Put("Data/Damage Types/Unavoidable.txt", "CDamageTypeDefinition\r\n{\r\n}\r\n");
        for (const char* name : {"Neutral", "Player", "Player Friend"})
            Put(std::string("Data/Categories/Entity Categories/") + name + ".txt", "CCategoryDefinition\r\n{\r\n}\r\n");
        Put("Data/Categories/Entity Categories/Enemy.txt",
            "CCategoryDefinition\r\n{\r\n\tMiniMap Color=255,0,0\r\n}\r\n");
        Put("Data/Resources/Two.can",
            "CCannedObject\r\n{\r\n\tObject=CConstant\r\n\t{\r\n\t\tConstant Value=2\r\n\t}\r\n}\r\n");
        CFrame picture;
        picture.Create(800, 600, 16);
        for (std::uint32_t y = 0; y < 600; ++y)
            for (std::uint32_t x = 0; x < 800 * 2; ++x)
                picture.GetPixels()[y * picture.GetPitch() * 2 + x] = static_cast<std::uint8_t>(x * 7 + y * 3);
        WriteFrameFile("Cache/Resources/Loading Default.frm16", picture);  // prepared for a 16-bit screen
        // The tabs of the HUD's log window, which every started game opens.
        CFrame tab;
        tab.Create(16, 8, 16);
        for (const char* image : {"Combat Dialog", "Dialog", "MChat", "Mplayer01", "Mplayer02", "Mplayer03", "Mplayer04"})
            for (const char* state : {" Normal", " Pressed", " Hover"})
                WriteFrameFile(("Cache/Resources/" + std::string(image) + state + ".frm16").c_str(), tab);
        GetFrameList().Refresh();
        WriteCursorFile("Cache/Resources/Pointer.seq16");
        WriteCursorFile("Cache/Resources/Text Cursor.seq16");
    }
    void TearDown() override
    {
        GetGeneralObjectList().SetFolder("General Object and Rules", "", 0);
        GetCannedObjectList().SetFolder("Canned Object", "", 0);
        GetCategoryDefinitionList().SetFolder("Entity Categories", "", 0);
        GetDeathBehaviorList().SetFolder("Death Behaviors", "", 0);
        GetAnimatedTextureList().SetFolder("Animated Textures", "", 0);
        GetGroundTextureList().SetFolder("Ground Textures", "", 0);
        GetWaterWarpList().SetFolder("Water Warp Effects", "", 0);
        GetSurfaceTypeList().SetFolder("Surface Types", "", 0);
        GetModelList().SetFolder("Models", "", 0);
        ScanVoiceovers();  // the folder is gone by then: no entries
        GetCategoryDefinitions().UnloadAll();
        GetFrameList().UnloadAll();
        CMousePointer::GetInstance().SetCursorSequence(nullptr, false, false);
        for (std::uint32_t i = 0; i < kCursorTableSize; ++i) SetCursorSequenceAt(i, nullptr);
        GetSequenceList().UnloadAll();
        SessionTest::TearDown();
        GetMapFileList().Fill();  // the data folder is gone: no maps
        GetFrameList().Refresh();
        SetScreenBitsPerPixel(m_previousDepth);
    }

    // A compiled model of no sequences in the model folder.
    void PutModel(const char* name)
    {
        CModel model;
        model.ResetToDefaults();
        Put(std::string("Data/Cache/Models/") + name + ".mdl16",
            WriteToMemory(StreamMode::File, [&](CObjectFileStream& stream) { model.WriteBinary(stream); }));
    }

    std::uint32_t m_previousDepth = 16;
};
