#pragma once
// The texture lists of the world (least form)
//
// The ground textures ("Textures", items CGroundTextureFrame) and the user-interface textures
// ("Interface/Textures", items CStandAloneFrame) are frame lists that the world owns and sets up
// with the game world. The 2D graphics needs the two lists and their set-up; this least form
// offers that. The world subsystem completes it (the terrain's own list and texture table).

class CFrameList;

CFrameList& GetGroundTextureList();
CFrameList& GetInterfaceTextureList();
// Sets both lists' folders, and their load chain and the animated textures': one depth
// conversion, dithered unless the screen has 8 bits per pixel.
void SetUpTextureLists();
