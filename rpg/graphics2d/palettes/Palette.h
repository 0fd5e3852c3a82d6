#pragma once
// CPalette: one table of the 8-bit colour code, its layout named by a format number:
//   1 RGB palette (256 entries stored blue, green, red)   768 bytes
//   2 remap (palette index -> palette index)              256 bytes
//   3 a table without a layout of its own                1024 bytes
//   4 256 x 256 indices, entry (a, b) at a x 256 + b     65536 bytes
//   5 inverse table indexed by a 15-bit 5-5-5 colour     32768 bytes
//   6 the same, filled on demand from the source palette 32768 bytes (0 = not computed yet)
//   7 inverse table indexed by a 16-bit 5-6-5 colour     65536 bytes
// The palette owns its table (C heap); a new table always holds the identity bytes (byte i =
// i mod 256). Inverse tables keep a pointer to the RGB palette they were built from, which
// must outlive them. Indices and ranges are not checked: they must lie in 0..255.
// A palette file is the table's bytes and nothing else. Main thread only.

#include <cstdint>

class ColorHistogram;

class CPalette {
public:
    CPalette() = default;
    ~CPalette();
    CPalette(const CPalette&)            = delete;
    CPalette& operator=(const CPalette&) = delete;

    static std::uint32_t GetFormatSize(std::int32_t format);

    std::uint8_t*   GetData() const { return m_pData; }
    std::int32_t    GetFormat() const { return m_format; }
    const CPalette* GetSource() const { return m_pSource; }

    // Releases the table when the format changes (or is 0), then allocates an identity table
    // of the format's size when there is none. The current non-zero format keeps its contents.
    void SetFormat(std::int32_t format);
    // Takes other's format and table bytes; nothing when other has no table or is this one.
    void CopyFrom(const CPalette& other);
    // True when the formats differ or any table byte does; false for a format without a size.
    bool Differs(const CPalette& other) const;

    // A palette file holds the table's bytes and nothing else. Load sets the format first and
    // reads up to its size over the table (a short file leaves the rest); false when the file
    // does not open. Save opens with the caller's flags plus create and write; false when the
    // file does not open or not every byte reached it.
    bool Load(const char* path, std::int32_t format);
    bool Save(const char* path, std::uint32_t openFlags) const;

    // Format 1 entries.
    void SetEntry(std::uint32_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    void GetEntry(std::uint32_t index, std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue) const;

    // The palette index nearest to a colour: a weighted search over entries first .. last - 1
    // (format 1), or one table read (formats 5, 6, 7; format 6 fills itself from its source
    // palette on a miss). Other formats answer 0.
    std::uint8_t FindNearestIndex(std::uint32_t red, std::uint32_t green, std::uint32_t blue, std::uint32_t first,
                                  std::uint32_t last) const;

    // Table builders (format left as named).
    void BuildLightnessRemap(const CPalette& palette, std::int32_t lightnessFactor, std::int32_t unusedFactor2,
                             std::int32_t unusedFactor3, std::uint32_t first, std::uint32_t last,
                             std::uint32_t searchFirst, std::uint32_t searchLast, const CPalette* searchPalette);
    void BuildBlendTable(const CPalette& palette, float weight);       // format 4
    void BuildAmplifyLightTable(const CPalette& palette);               // format 4
    void BuildTestLightTable(const CPalette& palette);                  // format 4
    void BuildInverseTable(const CPalette& palette, std::int32_t format, std::uint32_t first,
                           std::uint32_t last);                         // formats 5, 6, 7
    // Format 1: black, entry 255 white, then up to `count` colours chosen for the histogram's
    // pixels from entry `first` on (never past entry 255). 0, or 1 when the quantizer could not
    // allocate its arrays.
    int  BuildFromColorHistogram(const ColorHistogram& histogram, std::uint32_t first, std::uint32_t count);

private:
    void Release();

    std::uint8_t*   m_pData   = nullptr;  // owned
    std::int32_t    m_format  = 0;
    const CPalette* m_pSource = nullptr;  // borrowed: the RGB palette of an inverse table
};

// Fills a 65536-byte blend table: entry (a, b) is the palette index nearest to colour b moved
// towards colour a by weight (weight 0: a's colour at full brightness, weighted by its own
// brightness to the power 1.5); row 0 blends towards white.
void FillBlendTable(std::uint8_t* table, const CPalette& palette, float weight);
