#pragma once
// crFrame: one packed pose. For a skeleton of B bones it holds 3 x (B + 1) signed 16-bit
// values: the root translation as fractions of crTranslationRange, then each bone's Euler
// angles (applied about x, then z, then y) as fractions of pi. Blends run in 14-bit fixed point.
//
// A frame owns its values (tag "frame") unless it was set up over a caller's buffer. It never
// grows: Init, Blend, BlendRange, Copy and Pose refuse (false, frame unchanged) counts past its
// capacity or sources shorter than asked for. Nothing here allocates except the first Init of
// a frame without values. Main thread only.

#include <cstdint>

class crSkeleton;
class crSkeletonData;
class Matrix34;
struct Vector3;

// The range of the root translation channels (0 to 2); the packers and unpackers read it.
extern float crTranslationRange;

// Fills the 641-entry sine table (entry i = sin(i * 2 pi / 512)); safe to call again.
void crBuildSinTable();
// Cosine and sine of a 16-bit angle (65536 units a turn) from the table.
void crSinCos(std::uint16_t angle, float& cosine, float& sine);

class crFrame {
public:
    crFrame() = default;
    ~crFrame();
    crFrame(const crFrame&) = delete;
    crFrame& operator=(const crFrame&) = delete;

    bool Init(int n);
    void InitOnBuffer(int n, std::int16_t* buffer);
    void ReleaseBuffer();

    bool Copy(const crFrame& src);
    void Zero();
    bool Blend(float t, const crFrame& a, const crFrame& b);
    bool BlendRange(float t, const crFrame& a, const crFrame& b, int firstBone, int lastBone);
    void CopySignificant(const crFrame& src, float threshold);
    void Mirror(const crSkeletonData* data);
    bool Pose(crSkeleton& skeleton, bool withRootTranslation) const;
    void GetVector3(Vector3& out, int track) const;
    // The rotation rows of the triple starting at `first`.
    void ToMatrix(Matrix34& out, int first) const;

    int           GetCount() const { return m_count; }
    int           GetCapacity() const { return m_capacity; }
    std::int16_t* GetValues() { return m_values; }
    const std::int16_t* GetValues() const { return m_values; }
    std::int16_t  operator[](int i) const { return m_values[i]; }

private:
    void BlendValues(int w, const crFrame& a, const crFrame& b, int start, int end);
    void LerpAngle(int w, const crFrame& a, const crFrame& b, int i);

    std::uint16_t m_count = 0;
    std::uint16_t m_capacity = 0;
    std::int16_t* m_values = nullptr;
    bool          m_owned = false;
};
