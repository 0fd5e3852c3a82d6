/*
 * Draws props through one reference-counted cull list. A drawable's first Init with a model takes
 * a reference to the list, and its destructor gives that back. BeginPass saves the render state
 * before setting its own, and EndPass relies on that saved copy.
 */
#include "racing/vlgame/world/props/models/PropDrawable.h"

#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/memory/New.h"

namespace {

struct SharedList {
    vlPropDrawList* list = nullptr;
    int             references = 0;
} g_shared;

} // namespace

vlPropDrawable::~vlPropDrawable()
{
    // Deactivation comes first, because dropping the last reference deletes the list that owns
    // this drawable.
    SetActive(false);
    if (Owner())
        vlPropDrawList::Release();
}

void vlPropDrawable::Init(const gfxModel* model)
{
    SetActive(false);
    m_model = model;
    // An owner means a reference is already held, so changing the model takes no second one; Init
    // with null keeps the one held.
    if (model && !Owner())
        SetOwner(&vlPropDrawList::AddRef());
}

void vlPropDrawable::Draw(int)
{
    if (!m_model)
        return;
    gfxSetWorldMatrix(m_matrix);
    m_model->Draw(m_model->shaders);
}

const Vector3& vlPropDrawable::GetPosition() const { return m_matrix.d; }

const Vector3& vlPropDrawable::GetCenter() const
{
    if (!m_model)
        return m_matrix.d;
    // The result is kept in a member because a reference is returned; the next call overwrites it.
    m_matrix.Transform(Vector3{m_model->sphere[0], m_model->sphere[1], m_model->sphere[2]}, m_center);
    return m_center;
}

float vlPropDrawable::GetRadius() const { return m_model ? m_model->sphere[3] : 0.0f; }

vlPropDrawList& vlPropDrawList::AddRef()
{
    if (!g_shared.list)
        g_shared.list = memNew vlPropDrawList;
    ++g_shared.references;
    return *g_shared.list;
}

void vlPropDrawList::Release()
{
    // A count of 2 drops to 1 and the list stays; a count of 1 reaches 0 and it is deleted. The
    // zero test keeps an extra call from making the count negative.
    if (g_shared.references == 0 || --g_shared.references > 0)
        return;
    delete g_shared.list;
    g_shared.list = nullptr;
}

vlPropDrawList* vlPropDrawList::GetInstance() { return g_shared.list; }

void vlPropDrawList::BeginPass(int)
{
    m_saved = gfxState();
    gfxSetLighting(true);
    gfxSetFog(true);
    gfxSetAlphaBlend(false);
    gfxSetZFunc(D3DCMP_LESSEQUAL);
    gfxSetZWrite(true);
    gfxSetCullMode(D3DCULL_NONE);
}

void vlPropDrawList::EndPass(int)
{
    gfxSetCullMode(m_saved.cullMode);
    gfxSetZWrite(m_saved.zWrite);
    gfxSetZFunc(m_saved.zFunc);
    gfxSetAlphaBlend(m_saved.alphaBlend);
    gfxSetFog(m_saved.fog);
    gfxSetLighting(m_saved.lighting);
}
