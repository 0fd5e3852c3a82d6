/*
 * Holds at most one model: a second Load while one is held ignores the new name and still returns
 * true.
 */
#include "racing/zel/src/gfx/model/ModelHolder.h"

#include "racing/zel/src/gfx/model/Model.h"

namespace {
constexpr DWORD kEffectFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
}

bool gfxModelHolder::Load(const char* name)
{
    if (!m_model)
        m_model = gfxModel::Get(name, 0, kEffectFormat);
    return m_model != nullptr;
}

void gfxModelHolder::Release()
{
    if (m_model)
        gfxModel::Release(m_model);
    m_model = nullptr;
}
