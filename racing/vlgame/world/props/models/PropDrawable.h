#pragma once
// vlPropDrawable: a prop's model drawn at the prop's own matrix, in the city's lit opaque pass
// (the pass the car bodies draw in), while it is active. Every prop drawable sits in one shared
// cull list of the city (vlPropDrawList), made by the first drawable given a model and deleted
// with the last, so the city draws its props only while some prop exists.
//
// Ownership: the model is borrowed (the city's prop models, kept until the props go); the matrix
// is the owner's and read each time the prop is drawn, so a prop that moves is drawn where it
// is. A drawable without a model draws nothing and joins no list. Main thread only.

#include "racing/vlcar/model/CarModelTypeList.h"
#include "racing/vlgame/world/city/Cullable.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"

class gfxModel;
class Matrix34;

class vlPropDrawable : public vlCullable {
public:
    // Bound to its owner's matrix for the drawable's whole life.
    explicit vlPropDrawable(const Matrix34& matrix) : m_matrix(matrix) {}
    ~vlPropDrawable() override;

    // Draws `model` (null: nothing) from now on; inactive until SetActive.
    void Init(const gfxModel* model);

    void           Draw(int pass) override;
    const Vector3& GetPosition() const override;
    // The centre of the model's sphere in the world (the prop's position without a model).
    const Vector3& GetCenter() const override;
    float          GetRadius() const override;
    const gfxModel* GetModel() const { return m_model; }

private:
    const Matrix34& m_matrix;
    const gfxModel* m_model = nullptr;
    mutable Vector3 m_center{0.0f, 0.0f, 0.0f};
};

// The city's cull list of prop drawables: drawing priority 5 (before the cars) in the lit
// opaque pass, which it brackets with the states props are drawn in (lit, fogged, opaque,
// depth-written, both faces) and puts back every state it found.
class vlPropDrawList : public vlCullList {
public:
    static constexpr int kPriority = 5;
    static constexpr int kPass = kCarPassBody;
    static constexpr float kRange = 200.0f;

    // One reference to the shared list, made on the first (in the current city's lists).
    static vlPropDrawList& AddRef();
    // Drops one reference; the last deletes the list.
    static void            Release();
    static vlPropDrawList* GetInstance();

    void BeginPass(int pass) override;
    void EndPass(int pass) override;

private:
    vlPropDrawList() : vlCullList(kPriority, kPass, kRange) {}
    ~vlPropDrawList() override = default;

    gfxRenderStateRecord m_saved;   // as BeginPass found them
};
