#pragma once
// The cull list of every car's model type: made by the first car model built and deleted with
// the last (one reference per car model), it sits in the city's cull lists at drawing priority
// 6 and draws in the passes 1, 16, 32, 64 and 256. Each pass brackets the car models its types
// hold with the render states that pass wants and puts back every state it found, so what the
// view draws next is not culled or lit by the cars' passes. A type links
// itself in when made by `CreateType` and out when destroyed. Main thread only.

#include "racing/vlgame/world/city/Cullable.h"

#include "racing/zel/src/gfx/pipeline/RenderState.h"

#include <memory>

class vlCarModelType;

// The passes a car model draws in.
enum vlCarModelPass : int {
    kCarPassGlows = 1,
    kCarPassShadows = 16,
    kCarPassBody = 32,
    kCarPassLights = 64,
    kCarPassProjection = 256,
};

class vlCarModelTypeList : public vlCullList {
public:
    static constexpr int           kPriority = 6;
    static constexpr std::uint32_t kPasses = 369;
    static constexpr float         kRange = 100.0f;

    // One reference to the shared list, made on the first.
    static vlCarModelTypeList& AddRef();
    // Drops one reference; the last deletes the list.
    static void                Release();
    static vlCarModelTypeList* GetInstance();

    // A new model type named "<car>[_high](_dmg|_nodmg)", in the list and loaded from `folder`
    // (see vlCarModelType::Load); every call makes a type of its own, also for a name in use.
    std::unique_ptr<vlCarModelType> CreateType(const char* folder, const char* car, bool damage, bool high, bool onePiece);

    void BeginPass(int pass) override;
    void EndPass(int pass) override;
    // Begin, the attached types' car models, end: for a caller without a city.
    void DrawPass(int pass);

private:
    vlCarModelTypeList();
    ~vlCarModelTypeList() override = default;

    gfxRenderStateRecord m_saved;   // as BeginPass found them
};
