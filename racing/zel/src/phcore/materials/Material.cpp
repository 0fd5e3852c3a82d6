/*
 * Reads, writes and copies the base and effect-and-sound material kinds as text, as stream records
 * and from stored records. Load and Save fix the frame of a text entry and leave its body to the
 * virtual LoadBody and SaveBody; LoadBinary and SaveBinary rely on ReadRecord and WriteRecord in
 * the same way, so a derived kind extends its parent's part. Elasticity and friction are assigned
 * through their setters alone, which keeps them rounded. A text entry without a body takes its
 * values from the material manager's name table.
 */
#include "racing/zel/src/phcore/materials/Material.h"

#include <cmath>
#include <cstring>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/phcore/materials/MaterialMgr.h"
#include "racing/zel/src/core/LittleEndian.h"

#include <strings.h>

namespace {

// Sends the lowest bytes of value, at most the four that out holds; a short write counts as
// failure.
bool WriteLittleEndian(Stream& stream, std::uint32_t value, int bytes)
{
    std::uint8_t out[4];
    coreStoreU32(out, value);   // the low bytes come first
    return stream.Write(out, bytes) == bytes;
}

bool WriteFloat(Stream& stream, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return WriteLittleEndian(stream, bits, 4);
}

bool WriteShort(Stream& stream, std::int16_t value)
{
    // The cast through 16 unsigned bits turns -1 into 0xFFFF, which the readers cast back to -1.
    return WriteLittleEndian(stream, static_cast<std::uint16_t>(value), 2);
}

} // namespace

float phRoundToHundredths(float x)
{
    // The half step is added before scaling: 0.126 becomes 0.131, then 13.1, is cut to 13 and
    // returns as 0.13.
    const float shifted = x + 0.005f;
    // The range test below is negated so that a NaN, which fails both comparisons, also takes the
    // early return.
    const float scaled = shifted * 100.0f;
    // Beyond 2^31 the conversion is undefined; a float that large has no hundredths anyway.
    if (!(scaled > -2147483648.0f && scaled < 2147483648.0f))
        return x;
    const int hundredths = static_cast<int>(scaled);
    return static_cast<float>(hundredths) * 0.01f;
}

phMaterialBase::phMaterialBase()
{
    SetName("default");
    SetElasticity(0.1f);
    SetFriction(0.5f);
}

void phMaterialBase::SetElasticity(float value) { m_elasticity = phRoundToHundredths(value); }

void phMaterialBase::SetFriction(float value) { m_friction = phRoundToHundredths(value); }

void phMaterialBase::SetName(const char* name)
{
    // Clearing the whole buffer first ends the name with a zero and leaves no old bytes behind it
    // for WriteCommonRecord, which writes all 32. The argument must therefore not point into
    // m_name itself.
    std::memset(m_name, 0, sizeof m_name);
    std::memcpy(m_name, name, strnlen(name, kNameSize - 1));
}

void phMaterialBase::CopyFrom(const phMaterialBase& other)
{
    SetElasticity(other.m_elasticity);
    SetFriction(other.m_friction);
}

// CopyFrom is virtual, so a material of a higher kind also takes the further fields the registered
// one has. With no match the current values stay.
void phMaterialBase::CopyFromRegistered()
{
    const phMaterialBase* registered = phMaterialMgr::GetInstance()->Find(m_name);
    if (registered)
        CopyFrom(*registered);
}

// The version and type words are read and dropped here; a caller that needs the type must read it
// beforehand, as phMaterialMgr::Load does with ReadType.
void phMaterialBase::Load(datAsciiTokenizer& t)
{
    char token[256];
    if (t.CheckToken("version:", true))
        t.GetToken(token, sizeof token);
    if (t.CheckToken("type:", true))
        t.GetToken(token, sizeof token);
    t.MatchToken("mtl");
    std::memset(m_name, 0, sizeof m_name);
    t.GetToken(m_name, kNameSize);
    if (!t.CheckToken("{", true)) {
        CopyFromRegistered();
        return;
    }
    LoadBody(t);
    // The body readers leave the closing brace unread, so this loop has to consume it, skipping
    // unknown words on the way. An empty token ends the loop only when the input has ended too.
    for (;;) {
        const int length = t.GetToken(token, sizeof token);
        if (length == 0 && t.AtEnd()) {
            coreErrorf("%s(%d): material '%s' ends without '}'.", t.GetName(), t.GetLineNumber(), m_name);
            return;
        }
        if (strcasecmp(token, "}") == 0)
            return;
    }
}

void phMaterialBase::LoadBody(datAsciiTokenizer& t)
{
    t.MatchToken("elasticity:");
    SetElasticity(t.GetFloat());
    t.MatchToken("friction:");
    SetFriction(t.GetFloat());
}

// Writes the keys in the order LoadBody demands them. No version line is written, so
// phMaterialMgr::ReadType answers 0 for a saved entry, whatever kind saved it.
void phMaterialBase::Save(datAsciiTokenizer& t) const
{
    t.PutString("type: ", 0);
    t.PutString("BASE", 0);
    t.PutString("\n", 0);
    t.PutString("mtl ", 0);
    // A name with blanks is quoted so that it reads back as one word.
    const bool quoted = std::strpbrk(m_name, " \t") != nullptr;
    if (quoted)
        t.PutString("\"", 0);
    t.PutString(m_name, 0);
    if (quoted)
        t.PutString("\"", 0);
    t.PutString(" {\n", 0);
    SaveBody(t);
    t.PutString("}\n", 0);
}

void phMaterialBase::SaveBody(datAsciiTokenizer& t) const
{
    t.PutString("\telasticity: ", 0);
    t.PutFloat(m_elasticity);
    t.PutString("\n", 0);
    t.PutString("\tfriction: ", 0);
    t.PutFloat(m_friction);
    t.PutString("\n", 0);
}

bool phMaterialBase::LoadBinary(Stream& stream)
{
    // Read failures collect in the reader and are asked for once at the end, by which time the
    // fields have already been overwritten.
    coreLittleEndianReader reader(&stream);
    ReadRecord(reader);
    return !reader.Failed();
}

bool phMaterialBase::SaveBinary(Stream& stream) const { return WriteRecord(stream); }

// The record starts with two 4-byte words, so the name lies at 8, elasticity at 8 + 32 = 40 and
// friction at 44, which makes 48 bytes. The kind word is not checked here: the caller picks the
// class by it.
bool phMaterialBase::ReadStored(const std::uint8_t* record, std::uint32_t size)
{
    constexpr std::uint32_t kStoredSize = 48;
    if (size < kStoredSize)
        return false;
    char name[kNameSize];
    std::memcpy(name, record + 8, kNameSize);
    // The stored name may fill all 32 bytes, and SetName needs a terminated string.
    name[kNameSize - 1] = '\0';
    SetName(name);
    const float elasticity = coreLoadF32(record + 40), friction = coreLoadF32(record + 44);
    SetElasticity(elasticity);
    SetFriction(friction);
    return std::isfinite(elasticity) && std::isfinite(friction);
}

void phMaterialBase::ReadRecord(coreLittleEndianReader& reader)
{
    char name[kNameSize];
    reader.Bytes(name, kNameSize);
    name[kNameSize - 1] = '\0';
    SetName(name);
    // The two reads must stay separate statements in this order, since each one advances the
    // reader.
    SetElasticity(reader.F32());
    SetFriction(reader.F32());
}

bool phMaterialBase::WriteRecord(Stream& stream) const
{
    // Readers always take the full record with effect and sound, so a base material writes
    // them as none: every binary material is the same 44 bytes.
    return WriteCommonRecord(stream) && WriteShort(stream, phMaterial::kNone) && WriteShort(stream, phMaterial::kNone);
}

bool phMaterialBase::WriteCommonRecord(Stream& stream) const
{
    // The chain stops at the first failed write, so a false result can leave part of a record in
    // the stream.
    return stream.Write(m_name, kNameSize) == kNameSize && WriteFloat(stream, m_elasticity) &&
           WriteFloat(stream, m_friction);
}

phMaterial::phMaterial() { m_kind = 1; }

void phMaterial::CopyFrom(const phMaterialBase& other)
{
    phMaterialBase::CopyFrom(other);
    // The cast relies on the kind number: a class may set m_kind to 1 or more only if it derives
    // from phMaterial. From a base material the effect and sound stay as they are.
    if (other.Kind() >= 1) {
        const auto& material = static_cast<const phMaterial&>(other);
        m_effect = material.m_effect;
        m_sound = material.m_sound;
    }
}

namespace {

// An index or "none", which keeps the current value.
void LoadIndex(datAsciiTokenizer& t, const char* key, std::int16_t& value)
{
    t.MatchToken(key);
    if (!t.CheckToken("none", true))
        value = static_cast<std::int16_t>(t.GetInt());
}

} // namespace

void phMaterial::LoadBody(datAsciiTokenizer& t)
{
    phMaterialBase::LoadBody(t);
    // The brace is only peeked at, so that derived readers and Load still find it. If anything
    // else follows friction, both effect and sound must be there.
    if (t.CheckToken("}", false))
        return;
    LoadIndex(t, "effect:", m_effect);
    LoadIndex(t, "sound:", m_sound);
}

// An unset index is written as -1 rather than "none", because "none" would leave the reader's own
// value in place.
void phMaterial::SaveBody(datAsciiTokenizer& t) const
{
    phMaterialBase::SaveBody(t);
    t.PutString("\teffect: ", 0);
    t.PutInt(m_effect);
    t.PutString("\n", 0);
    t.PutString("\tsound: ", 0);
    t.PutInt(m_sound);
    t.PutString("\n", 0);
}

void phMaterial::ReadRecord(coreLittleEndianReader& reader)
{
    phMaterialBase::ReadRecord(reader);
    m_effect = static_cast<std::int16_t>(reader.U16());
    m_sound = static_cast<std::int16_t>(reader.U16());
}

bool phMaterial::ReadStored(const std::uint8_t* record, std::uint32_t size)
{
    // Effect and sound follow the base part's 48 bytes at 48 and 50, giving 52.
    constexpr std::uint32_t kStoredSize = 52;
    if (size < kStoredSize || !phMaterialBase::ReadStored(record, size))
        return false;
    m_effect = coreLoadS16(record + 48);
    m_sound = coreLoadS16(record + 50);
    return true;
}

bool phMaterial::WriteRecord(Stream& stream) const
{
    return WriteCommonRecord(stream) && WriteShort(stream, m_effect) && WriteShort(stream, m_sound);
}
