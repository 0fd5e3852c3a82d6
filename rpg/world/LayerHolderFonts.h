#pragma once
// The session's default text font (least form)
//
// The session (CLayerHolder) holds the game's default text font; the world's placeholders draw
// with it. This least form keeps that one setting; the session completes it.

class CFont;

CFont* GetDefaultTextFont();
void   SetDefaultTextFont(CFont* font);  // not owned
