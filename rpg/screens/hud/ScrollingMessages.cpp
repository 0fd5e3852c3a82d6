/*
 * Stores message texts without drawing or ageing them; a null text is kept as an empty one.
 */
#include "rpg/screens/hud/ScrollingMessages.h"

void CScrollingMessages::Update(float) {}

void CScrollingMessages::Draw(CFrameInterface*, const RECT&) {}

void CScrollingMessages::Add(const char* text, bool, std::int32_t) { m_Texts.emplace_back(text ? text : ""); }
