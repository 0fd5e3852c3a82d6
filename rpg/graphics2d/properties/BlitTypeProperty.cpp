/*
 * Allocates a property that links a 32-bit index member to the list from GetBlitTypeList() and
 * returns the new object to the caller.
 */
#include "rpg/graphics2d/properties/BlitTypeProperty.h"

#include "rpg/graphics2d/blits/BlitTypeList.h"

CVirtualArrayItemProperty* NewBlitTypeProperty(const char* name, std::uint32_t fieldOffset, const char* defaultName,
                                               CListItemRefProperty::Setter setter)
{
    return new CVirtualArrayItemProperty(name, fieldOffset, sizeof(std::uint32_t), 0, GetBlitTypeList(), defaultName,
                                         setter);
}
