#pragma once
// The texture lists of the world
//
// The ground textures ("Textures", items CGroundTextureFrame) and the user-interface textures
// ("Interface/Textures", items CStandAloneFrame) are program-wide frame lists that the world owns
// and sets up with the game world. The terrain, the renderable polygons and the window toolkit
// draw from them; a terrain keeps only indexes into the ground-texture list.

class CFrameList;

CFrameList& GetGroundTextureList();
CFrameList& GetInterfaceTextureList();
// Sets both lists' folders, and their load chain and the animated textures': one depth
// conversion, dithered unless the screen has 8 bits per pixel.
void SetUpTextureLists();
