/*
 * Moves one scalar between a holder's member and its other forms: a Value for callers, a default,
 * another holder, a binary stream. OwnedBits and Load take the value out of the member, Bits and
 * Put bring it back, and these four apply the bit mask for the methods built on them. Store and
 * SetValue hand the value to the setter when there is one and use Put otherwise. Member width and
 * kind are chosen at compile time, so each instantiation at the end contains just its own branch.
 */
#include "rpg/core/properties/values/ScalarProperty.h"

#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/objects/Object.h"

#include <bit>
#include <cmath>
#include <type_traits>

namespace {

// A floating-point member never takes NaN or an infinity from a file: either reads as 0.
template <typename Member>
Member FiniteOrZero(Member value)
{
    if constexpr (std::is_floating_point_v<Member>)
        return std::isfinite(value) ? value : Member(0);
    else
        return value;
}

// The bits of the member the property owns: all of them unless it has a mask.
template <typename Member>
Member OwnedBits(const void* holder, const CProperty& property)
{
    Member member = property.MemberAs<Member>(holder);
    // A mask of 0 means the whole member is owned. Masked bits stay in their place and are not
    // shifted down: member 0x0D with mask 0x0C gives 0x0C, not 3.
    if constexpr (std::is_integral_v<Member>)
        if (const std::uint32_t mask = property.GetBitMask())
            member = static_cast<Member>(member & mask);
    return member;
}

}  // namespace

template <typename Value, typename Member>
TScalarProperty<Value, Member>::TScalarProperty(const char* name, const char* unitText, std::uint32_t fieldOffset,
                                                std::uint32_t valueSize, std::uint32_t descriptionFlag,
                                                Value defaultValue, Setter setter)
    : CProperty(name, unitText, fieldOffset, valueSize, descriptionFlag), m_Default(defaultValue), m_pSetter(setter)
{
}

// Reads through the mask of the property passed in, not of the caller's own, so CopyValue can load
// a source whose mask differs. With a boolean Value the cast makes any owned bit count: member
// 0x14 under mask 0x04 gives 0x04, hence true.
template <typename Value, typename Member>
Value TScalarProperty<Value, Member>::Load(const void* holder, const CProperty& property)
{
    return static_cast<Value>(OwnedBits<Member>(holder, property));
}

template <typename Value, typename Member>
Member TScalarProperty<Value, Member>::Bits(Value value) const
{
    if constexpr (std::is_integral_v<Member>) {
        if (const std::uint32_t mask = GetBitMask()) {
            // A true boolean sets the whole mask: mask 0x06 gives 0x06, where a plain cast would
            // give 1, a bit outside the mask.
            if constexpr (std::is_same_v<Value, bool>)
                return static_cast<Member>(value ? mask : 0);
            else
                return static_cast<Member>(value & mask);
        }
    }
    return static_cast<Member>(value);
}

template <typename Value, typename Member>
void TScalarProperty<Value, Member>::Put(void* holder, Value value) const
{
    Member& member = MemberAs<Member>(holder);
    if constexpr (std::is_integral_v<Member>) {
        if (const std::uint32_t mask = GetBitMask()) {
            // Clears the owned bits before merging the new ones, so neighbours in the shared
            // member survive: member 0xF1, mask 0x06 and true give 0xF1 | 0x06 = 0xF7.
            member = static_cast<Member>((member & ~mask) | Bits(value));
            return;
        }
    }
    member = Bits(value);
}

template <typename Value, typename Member>
void TScalarProperty<Value, Member>::Store(void* holder, Value value) const
{
    if (m_pSetter)
        m_pSetter(HolderObject(holder), value);
    else
        Put(holder, value);
}

template <typename Value, typename Member>
Value TScalarProperty<Value, Member>::GetValue(const CObject& object) const
{
    const void* block = object.GetDynamicValue(*this);
    return block ? Load(block, *this) : m_Default;
}

template <typename Value, typename Member>
void TScalarProperty<Value, Member>::SetValue(CObject& object, Value value) const
{
    // The block is fetched before the choice of path, so the object carries the dynamic value even
    // when the setter does the storing.
    void* block = object.GetOrCreateDynamicValue(*this);
    if (m_pSetter)
        m_pSetter(object, value);
    else
        Put(block, value);
}

// Does not call the setter. With a mask the value passes through Load and Put, so a boolean held
// in bit 0x01 of the source can land in bit 0x08 here. Without one the member is copied as it is,
// so both properties must use the same Member type.
template <typename Value, typename Member>
void TScalarProperty<Value, Member>::CopyValue(void* destination, const void* source,
                                               const CProperty& sourceProperty) const
{
    if (GetBitMask())
        Put(destination, Load(source, sourceProperty));
    else
        MemberAs<Member>(destination) = sourceProperty.MemberAs<Member>(source);
}

template <typename Value, typename Member>
bool TScalarProperty<Value, Member>::IsEqual(const void* holderA, const void* holderB,
                                             const CProperty& propertyB) const
{
    // Compares bits, not Values: under mask 0x06 the members 0x02 and 0x06 both load as true but
    // are not equal here.
    return OwnedBits<Member>(holderA, *this) == OwnedBits<Member>(holderB, propertyB);
}

template <typename Value, typename Member>
void TScalarProperty<Value, Member>::ConstructValue(void* holder) const
{
    // Clears the whole member, not just the owned bits, because a later Put merges into what is
    // already there.
    MemberAs<Member>(holder) = 0;
}

template <typename Value, typename Member>
void TScalarProperty<Value, Member>::SetToDefault(void* holder) const
{
    Put(holder, DefaultValue());
}

template <typename Value, typename Member>
bool TScalarProperty<Value, Member>::IsDefault(const void* holder) const
{
    // Only the owned bits of the default count.
    return Load(holder, *this) == static_cast<Value>(Bits(DefaultValue()));
}

template <typename Value, typename Member>
void TScalarProperty<Value, Member>::WriteBinary(const void* holder, CFileStream& stream) const
{
    const Member member = MemberAs<Member>(holder);
    // A boolean takes one byte even when its member is 32 bits wide. ReadBinary picks its widths
    // by the same tests, and the two must stay in step.
    if constexpr (std::is_same_v<Value, bool>)
        stream.WriteByte(Load(holder, *this) ? 1 : 0);
    else if constexpr (sizeof(Member) == 1)
        stream.WriteByte(static_cast<std::uint8_t>(member));
    else if constexpr (sizeof(Member) == 4)
        stream.WriteDword(std::bit_cast<std::uint32_t>(member));
    else
        stream.WriteQword(std::bit_cast<std::uint64_t>(member));
}

template <typename Value, typename Member>
bool TScalarProperty<Value, Member>::ReadBinary(void* holder, CFileStream& stream) const
{
    Member& member = MemberAs<Member>(holder);
    if constexpr (std::is_same_v<Value, bool>) {
        std::uint8_t byte;
        // A boolean is 0 or 1 in its member (or its masked bits all set or clear): a damaged
        // byte must not put another value into one.
        if (stream.ReadByte(byte))
            Put(holder, byte != 0);
    } else if constexpr (sizeof(Member) == 1) {
        std::uint8_t byte;
        if (stream.ReadByte(byte))
            member = Member(byte);
    } else if constexpr (sizeof(Member) == 4) {
        std::uint32_t bits;
        if (stream.ReadDword(bits))
            member = FiniteOrZero(std::bit_cast<Member>(bits));
    } else {
        std::uint64_t bits;
        if (stream.ReadQword(bits))
            member = FiniteOrZero(std::bit_cast<Member>(bits));
    }
    // True even after a short read, so the caller cannot tell from the result that the member was
    // left alone.
    return true;
}

// The method bodies are visible only here, so a kind that uses another Value and Member pair needs
// its own line or it will not link.
template class TScalarProperty<std::int32_t>;
template class TScalarProperty<std::uint32_t>;
template class TScalarProperty<bool, std::uint8_t>;
template class TScalarProperty<bool, std::uint32_t>;
template class TScalarProperty<float>;
template class TScalarProperty<double>;
