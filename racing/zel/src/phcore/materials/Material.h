#pragma once
// Materials of collision bounds and polygons: the contact properties elasticity and friction
// (phMaterialBase), with an effect and a sound index (phMaterial), and the ground properties of
// surfaces (phSurface, Surface.h). Each kind derives from the one before and carries its kind
// number: 0 base, 1 material, 2 surface.
//
// Text form, shared by every kind (bodies differ):
//   [version: <word>] [type: <word>] mtl <name> { elasticity: <f> friction: <f> [effect: <i>|none
//   sound: <i>|none] ... }
// A "mtl <name>" without a body refers to the material registered under that name. Lines that a
// body reader does not know are skipped up to the "}" (any case). Every kind is saved with the
// type word "BASE". Missing keys and malformed numbers are fatal with the file and line.
// Binary form: name (32 bytes, zero-filled), elasticity, friction (floats), effect and sound
// (16-bit; a base material writes none for both); little-endian, no padding, 44 bytes for every
// kind. Surfaces write the material record. A record is always read as a phMaterial.
//
// Stored form (a "PMT0" resource record, the object as a resource file lays it out): a 4-byte
// word that means nothing in the file, the kind (32-bit), the name (32 bytes), elasticity and
// friction (floats), then for kinds 1 and 2 effect and sound (16-bit), and for surfaces their
// fields (Surface.h); little-endian, 48, 52 or 84 bytes by kind.
//
// Elasticity and friction are always stored rounded to hundredths in single precision, also
// when copied or read. Names keep at most 31 characters. Main thread only.

#include <cstdint>

class datAsciiTokenizer;
class Stream;
class coreLittleEndianReader;

class phMaterialRoot {
public:
    virtual ~phMaterialRoot() = default;
};

class phMaterialBase : public phMaterialRoot {
public:
    static constexpr int kNameSize = 32;

    phMaterialBase();

    int         Kind() const { return m_kind; }
    const char* Name() const { return m_name; }
    float       Elasticity() const { return m_elasticity; }
    float       Friction() const { return m_friction; }

    void SetElasticity(float value);
    void SetFriction(float value);
    void SetName(const char* name);

    // Takes the other's values as far as both kinds reach; never the name.
    virtual void CopyFrom(const phMaterialBase& other);
    // Takes the values of the material registered under this one's name, when there is one
    // (making a material manager first when none exists).
    void CopyFromRegistered();

    void Load(datAsciiTokenizer& tokenizer);
    void Save(datAsciiTokenizer& tokenizer) const;
    // False when the stream ends inside the record (the values read are then meaningless).
    bool LoadBinary(Stream& stream);
    bool SaveBinary(Stream& stream) const;
    // Takes the values of a stored record of this kind; false (values meaningless) when the
    // record is shorter than the kind's or holds a number that is not finite.
    virtual bool ReadStored(const std::uint8_t* record, std::uint32_t size);

protected:
    virtual void LoadBody(datAsciiTokenizer& tokenizer);
    virtual void SaveBody(datAsciiTokenizer& tokenizer) const;
    virtual void ReadRecord(coreLittleEndianReader& reader);
    virtual bool WriteRecord(Stream& stream) const;
    // The name, elasticity and friction that every record starts with.
    bool WriteCommonRecord(Stream& stream) const;

    std::int32_t m_kind = 0;
    char         m_name[kNameSize] = {};
    float        m_elasticity = 0.0f;
    float        m_friction = 0.0f;
};

class phMaterial : public phMaterialBase {
public:
    static constexpr int kNone = -1;

    phMaterial();

    int  Effect() const { return m_effect; }
    int  Sound() const { return m_sound; }
    void SetEffect(int effect) { m_effect = static_cast<std::int16_t>(effect); }
    void SetSound(int sound) { m_sound = static_cast<std::int16_t>(sound); }

    void CopyFrom(const phMaterialBase& other) override;
    bool ReadStored(const std::uint8_t* record, std::uint32_t size) override;

protected:
    void LoadBody(datAsciiTokenizer& tokenizer) override;
    void SaveBody(datAsciiTokenizer& tokenizer) const override;
    void ReadRecord(coreLittleEndianReader& reader) override;
    bool WriteRecord(Stream& stream) const override;

    std::int16_t m_effect = kNone;
    std::int16_t m_sound = kNone;
};

// x rounded to hundredths as the setters store it: every step in single precision, the
// product truncated toward zero (so -0.126 gives -0.12). Values too large for hundredths to
// matter, and values that are not numbers, are kept as they are.
float phRoundToHundredths(float x);
