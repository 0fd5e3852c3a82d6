#pragma once
// crSkeleton: one posable instance of a crSkeletonData: per-bone local matrices (rotation and
// position relative to the parent) and the object-space matrices Update computes from them.
//
// The capacity is fixed at construction; Init refuses (false) data with more bones than that.
// The parent matrix is borrowed and must outlive the skeleton's use of it. With history the
// skeleton keeps a second matrix buffer that callers may alternate with the current one.
// Nothing here allocates after construction. Main thread only.

#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/math/Matrix44.h"

#include <cstdint>

class crSkeletonData;

class crSkeleton {
public:
    struct Bone {
        Matrix34      local;
        Vector3       restOffset;
        std::uint32_t flags;
        Matrix34*     current;   // borrowed: this bone's entry of the current matrices
    };

    crSkeleton(int capacity, bool withHistory);
    virtual ~crSkeleton();
    crSkeleton(const crSkeleton&) = delete;
    crSkeleton& operator=(const crSkeleton&) = delete;

    bool Init(crSkeletonData* data, const Matrix34* parentMatrix);
    virtual void Update();

    void CopyMatrices(Matrix34* out) const;
    void GetMatrices44(Matrix44* out) const;
    void ResetBuffers();
    void RestoreBufferOrder();

    crSkeletonData* GetData() const { return m_data; }
    int             GetCapacity() const { return m_capacity; }
    int             GetBoneCount() const;
    Bone&           GetBone(int i) { return m_bones[i]; }
    const Matrix34& GetCurrent(int i) const { return m_current[i]; }
    const Matrix34* GetParentMatrix() const { return m_parentMatrix; }
    void            SetParentMatrix(const Matrix34* matrix) { m_parentMatrix = matrix; }
    std::uint8_t    GetParentIndex(int i) const { return m_parents[i]; }

private:
    crSkeletonData* m_data = nullptr;           // borrowed
    Bone*           m_bones = nullptr;          // owned (tag "skeleton")
    Matrix34*       m_current = nullptr;        // owned
    const Matrix34* m_parentMatrix = nullptr;   // borrowed
    std::uint8_t*   m_parents = nullptr;        // owned
    Matrix34*       m_previous = nullptr;       // owned, only with history
    Vector3*        m_restOffsets = nullptr;    // owned, only with history
    int             m_capacity = 0;
    Matrix34*       m_blocks[2] = {};           // the two matrix buffers in order of allocation
};
