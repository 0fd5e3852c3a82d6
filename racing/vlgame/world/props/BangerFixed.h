#pragma once
// vlBangerFixed: a prop of the city that never breaks (a bollard, a heavy sign): a fixed object
// of the physics level with the archetype of its type's name. A scrape against it sprays its
// type's sparks at the contact and its emitters, and plays its bump sound when the impulse
// passes 500 (the sound itself asks for more; vlBanger::OnScrape). An obstacle type is also an
// obstacle for the AI (kind 3), as wide as its bound reaches from its origin plus 0.5, within
// 1..3. It draws its type's model from its first reset on.
//
// vlBangerGfx: a prop that is only drawn (no physics): its matrix, its type and the drawable of
// the type's model. Main thread only.

#include "racing/vlgame/world/obstacles/Obstacle.h"
#include "racing/vlgame/world/props/models/PropDrawable.h"
#include "racing/zel/src/phcore/Inst.h"

class phLevel;
class vlBangerType;

class vlBangerFixed : public phInst {
public:
    static constexpr int           kKind = 4;
    static constexpr std::uint32_t kFixedTypeFlag = 4096, kWideTypeFlag = 0x10000;

    vlBangerFixed() = default;
    ~vlBangerFixed() override;

    int  GetClassType() const override { return kKind; }
    bool OnImpact(phImpactList& list, phInst* other) override;

    // Joins the level as a fixed object at its matrix (set before) with its type's archetype;
    // an obstacle type enters the city's obstacle grid. False (with an error) when the
    // archetype or its bound is missing: the prop stays out of the level.
    bool Init(const vlBangerType& type, phLevel* level);
    // Back at its placement (a fixed prop never moves): drawn, and in its place in the obstacle
    // grid.
    void Reset();

    // The prop as the AI sees it.
    class Obstacle : public aiObstacle {
    public:
        explicit Obstacle(const vlBangerFixed& prop) : m_prop(prop) {}
        const Matrix34& GetMatrix() const override { return m_prop.OwnMatrix(); }
        Vector3         GetVelocity() const override { return {0.0f, 0.0f, 0.0f}; }
        // Both half sizes are the radius.
        float           GetExtents(float& halfWidth, float& halfLength) const override;
        int             GetObstacleKind() const override { return kBanger; }

    private:
        const vlBangerFixed& m_prop;
    };
    const Obstacle&     AsObstacle() const { return m_obstacle; }
    const vlBangerType* GetType() const { return m_type; }
    const vlPropDrawable& Drawable() const { return m_drawable; }

    float radius = 1.0f;

private:
    Obstacle            m_obstacle{*this};
    vlPropDrawable      m_drawable{OwnMatrix()};
    const vlBangerType* m_type = nullptr;   // borrowed: the manager's
    phLevel*            m_level = nullptr;  // borrowed: the city's, while the prop is placed
};

struct vlBangerGfx {
    // Draws the type's model at the matrix from now on.
    void Init(const vlBangerType& propType);
    // Drawn again as a race starts (a prop without a type stays inert).
    void Reset();

    Matrix34            matrix;
    const vlBangerType* type = nullptr;   // borrowed: the manager's
    vlPropDrawable      drawable{matrix};
};
