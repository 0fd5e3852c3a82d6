/*
 * Holds two program-wide texture lists, each built on first use with the class of its items, and
 * sets their folders and load chains in one call.
 */
#include "rpg/world/textures/TextureLists.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/graphics2d/lists/GroundTextureFrame.h"
#include "rpg/models/sequences/SequenceList.h"
#include "rpg/world/textures/StandAloneFrame.h"

CFrameList& GetGroundTextureList()
{
    static CFrameList list(CGroundTextureFrame::GetStaticClassInfo());
    return list;
}

CFrameList& GetInterfaceTextureList()
{
    static CFrameList list(CStandAloneFrame::GetStaticClassInfo());
    return list;
}

void SetUpTextureLists()
{
    CFrameFilter chain;
    chain.AddStep(GetScreenBitsPerPixel() == 8 ? FrameFilterConvertDepth : FrameFilterConvertDepthDither);
    GetGroundTextureList().SetFolder("Ground Textures", "Textures", 0);
    GetGroundTextureList().SetLoadFilter(&chain);
    GetInterfaceTextureList().SetFolder("User Interface Textures", "Interface/Textures", 0);
    GetInterfaceTextureList().SetLoadFilter(&chain);
    // The animated textures take only the load chain here; unlike the other two lists, their
    // folder is not set by this call.
    GetAnimatedTextureList().SetLoadFilter(&chain);
}
