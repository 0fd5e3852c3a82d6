/*
 * Turns the bones' local matrices into current matrices by chaining each bone to its parent.
 * Storage is sized once by the constructor, and Init can then bind any skeleton data that fits
 * that capacity. Poses are written to the local matrices, and Update has to run before the current
 * ones reflect them.
 */
#include "racing/zel/src/creature/Skeleton.h"

#include "racing/zel/src/creature/SkeletonData.h"
#include "racing/zel/src/memory/New.h"

#include <utility>

crSkeleton::crSkeleton(int capacity, bool withHistory) : m_capacity(capacity > 0 ? capacity : 0)
{
    const int n = m_capacity;
    m_bones = memNew Bone[static_cast<std::size_t>(n)];
    m_current = memNew Matrix34[static_cast<std::size_t>(n)];
    m_parents = memNew std::uint8_t[static_cast<std::size_t>(n)]();
    if (withHistory) {
        m_previous = memNew Matrix34[static_cast<std::size_t>(n)];
        m_restOffsets = memNew Vector3[static_cast<std::size_t>(n)];
    }
    // Remembers the allocations themselves, so the destructor frees each once even after m_current
    // and m_previous have been swapped.
    m_blocks[0] = m_current;
    m_blocks[1] = m_previous;
    if (!m_bones || !m_current || !m_parents) {
        // With no capacity, Init refuses any data that has bones.
        m_capacity = 0;
        return;
    }
    for (int i = 0; i < n; ++i) {
        m_bones[i].local.Identity();
        m_bones[i].restOffset = {0, 0, 0};
        m_bones[i].flags = 0;
        m_bones[i].current = &m_current[i];
        m_current[i].Identity();
    }
}

crSkeleton::~crSkeleton()
{
    delete[] m_bones;
    delete[] m_blocks[0];
    delete[] m_blocks[1];
    delete[] m_parents;
    delete[] m_restOffsets;
}

int crSkeleton::GetBoneCount() const
{
    return m_data ? m_data->boneCount : 0;
}

bool crSkeleton::Init(crSkeletonData* data, const Matrix34* parentMatrix)
{
    if (!data || data->boneCount > m_capacity)
        return false;
    m_data = data;
    m_parentMatrix = nullptr;
    for (int i = 0; i < data->boneCount; ++i) {
        const crBoneData& bone = data->bones[i];
        Bone& record = m_bones[i];
        record.local.Identity3x3();
        record.local.d = bone.offset;
        record.restOffset = bone.offset;
        if (m_restOffsets)
            m_restOffsets[i] = bone.offset;
        record.flags = bone.flags;
        // Parents are kept as bytes, so an index must fit in 0 to 255. A bone without a parent
        // hangs from bone 0.
        m_parents[i] = i == 0 || !bone.parent ? 0 : static_cast<std::uint8_t>(bone.parent->index & 0xFF);
    }
    // Runs while the parent matrix is still null, so the rest positions stored below are in the
    // skeleton's own space. The real parent counts from the next Update.
    Update();
    m_parentMatrix = parentMatrix;
    for (int i = 0; i < data->boneCount; ++i)
        data->bones[i].restPosition = m_bones[i].current->d;
    return true;
}

void crSkeleton::Update()
{
    const int count = GetBoneCount();
    if (count == 0)
        return;
    if (m_parentMatrix)
        m_current[0].Product(m_bones[0].local, *m_parentMatrix);
    else
        m_current[0] = m_bones[0].local;
    // One pass is enough only if parents come before their children. With unrotated bones, offsets
    // of (0, 1, 0) and (0, 0.5, 0) put bone 1 at (0, 1.5, 0).
    for (int i = 1; i < count; ++i)
        m_current[i].Product(m_bones[i].local, m_current[m_parents[i]]);
}

void crSkeleton::CopyMatrices(Matrix34* out) const
{
    for (int i = 0, n = GetBoneCount(); i < n; ++i)
        out[i] = m_current[i];
}

void crSkeleton::GetMatrices44(Matrix44* out) const
{
    for (int i = 0, n = GetBoneCount(); i < n; ++i)
        out[i].FromMatrix34(m_current[i]);
}

void crSkeleton::RestoreBufferOrder()
{
    if (m_previous && m_current > m_previous) {
        std::swap(m_current, m_previous);
        // The bones hold pointers into the current buffer, so a swap must repoint them all.
        for (int i = 0; i < m_capacity; ++i)
            m_bones[i].current = &m_current[i];
    }
}

void crSkeleton::ResetBuffers()
{
    RestoreBufferOrder();
    if (m_capacity == 0)
        return;
    m_current[0].Identity();
    if (m_previous)
        m_previous[0].Identity();
}
