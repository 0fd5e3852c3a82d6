/*
 * Answers where a part's home is and how far the part has strayed from it. Only characters store a
 * home; any other part reports its current position, so its distance comes out as zero.
 */
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/parts/LayerPart.h"

namespace {

// The class check comes before the static_cast, which tests nothing itself; other parts give null.
const CEntityCharacter* AsCharacter(const CLayerPart& part)
{
    return part.IsKindOf(CEntityCharacter::GetStaticClassInfo()) ? static_cast<const CEntityCharacter*>(&part)
                                                                  : nullptr;
}

}  // namespace

SFloatPoint CLayerPart::GetHomePosition() const
{
    if (const CEntityCharacter* character = AsCharacter(*this)) return character->GetHomePosition();
    SFloatPoint position;
    GetPosition(position);
    return position;
}

float CLayerPart::GetDistanceSquaredFromHome() const
{
    const SFloatPoint home = GetHomePosition();
    SFloatPoint       position;
    GetPosition(position);
    const float dx = position.x - home.x;
    const float dy = position.y - home.y;
    return dx * dx + dy * dy;
}

void CLayerPart::ResetHomePosition()
{
    // Casts this again because AsCharacter returns a const pointer.
    if (AsCharacter(*this)) static_cast<CEntityCharacter*>(this)->RememberHomePosition();
}
