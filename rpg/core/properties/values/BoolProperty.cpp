/*
 * Implements two on/off property kinds: CBoolProperty keeps its value in a whole byte,
 * CBitFlagProperty in the bits of a member chosen by a mask. Both send a single bool over the
 * network and ignore the baseline. Reading text goes through Store, while reading a message writes
 * the member directly, through MemberAs or Put.
 */
#include "rpg/core/properties/values/BoolProperty.h"

#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/properties/values/ScalarProperties.h"
#include "rpg/session/net/messages/MessageBlock.h"

// ---- CBoolProperty ----------------------------------------------------------------------------------

CBoolProperty::CBoolProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                             std::uint32_t descriptionFlag, bool defaultValue, Setter setter)
    : TScalarProperty(name, nullptr, fieldOffset, valueSize, descriptionFlag, defaultValue, setter)
{
}

CProperty* CBoolProperty::Clone() const { return new CBoolProperty(*this); }

bool CBoolProperty::GetValue(const CObject* object) const
{
    // Without an object the answer is the registered default.
    return object ? TScalarProperty::GetValue(*object) : GetDefault();
}

bool CBoolProperty::ShouldWrite(const void* holder) const { return GetAlwaysWrite() || !IsDefault(holder); }

void CBoolProperty::GetValueText(const void* holder, CStr& text) const
{
    // Writes the byte as a number, so a stored 2 gives "2", while the message path reduces it to
    // true.
    text.Format("%u", static_cast<unsigned>(MemberAs<std::uint8_t>(holder)));
}

void CBoolProperty::ReadValueText(void* holder, const char* text, CFileStream*) const
{
    // Any non-zero number counts as true, so "2" reads the same as "1".
    Store(holder, ParseIntText(text) != 0);
}

void CBoolProperty::WriteToMessage(const void* holder, const void*, CMessageBlock& message) const
{
    message.WriteBool(MemberAs<std::uint8_t>(holder) != 0);
}

void CBoolProperty::ReadFromMessage(void* holder, CMessageBlock& message) const
{
    bool value;
    message.ReadBool(value);
    // Stores exactly 0 or 1.
    MemberAs<std::uint8_t>(holder) = value ? 1 : 0;
}


// ---- CBitFlagProperty -------------------------------------------------------------------------------

CBitFlagProperty::CBitFlagProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                                   std::uint32_t descriptionFlag, std::uint32_t mask, bool defaultValue,
                                   Setter setter)
    : TScalarProperty(name, nullptr, fieldOffset, valueSize, descriptionFlag, defaultValue, setter)
{
    // The base constructor takes no mask, so it is set here, before the property is first used.
    SetBitMask(mask);
}

CProperty* CBitFlagProperty::Clone() const { return new CBitFlagProperty(*this); }

void CBitFlagProperty::GetValueText(const void* holder, CStr& text) const { text = IsSet(holder) ? "1" : "0"; }

void CBitFlagProperty::ReadValueText(void* holder, const char* text, CFileStream*) const
{
    // Any non-zero number sets the flag: "2" turns it on, and it is written again as "1".
    Store(holder, ParseIntText(text) != 0);
}

void CBitFlagProperty::WriteToMessage(const void* holder, const void*, CMessageBlock& message) const
{
    message.WriteBool(IsSet(holder));
}

void CBitFlagProperty::ReadFromMessage(void* holder, CMessageBlock& message) const
{
    bool on;
    message.ReadBool(on);
    Put(holder, on);
}
