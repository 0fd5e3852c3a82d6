#pragma once
// CGeneratorArea, COvalGeneratorArea, CRectangleGeneratorArea
//
// Where a generator scatters what it makes around its part's map position: a random point of an
// oval (distance uniform, so points gather toward the centre) or of a turned rectangle; the
// map's vertical foreshortening squashes both. Owned by their generator. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

class CFrameInterface;
class CLayerPart;
class CLayerPartAI;
struct SFloatPoint;

class CGeneratorArea : public CObject {
    DECLARE_CLASS_INFO(CGeneratorArea)

public:
    ~CGeneratorArea() override { DestroyOwnFields(); }

    // Moves the new part's map position to a random point of the area around the generator part.
    void         PlacePart(CLayerPart* generatorPart, CLayerPartAI* generator, CLayerPart* newPart);
    virtual void DrawDebug(CLayerPart* generatorPart, CFrameInterface* frame) = 0;

protected:
    // A random point of the area relative to its centre, before the vertical squash.
    virtual void DrawPoint(float& x, float& y) = 0;
};

class COvalGeneratorArea : public CGeneratorArea {
    DECLARE_CLASS_INFO(COvalGeneratorArea)

public:
    ~COvalGeneratorArea() override { DestroyOwnFields(); }
    void DrawDebug(CLayerPart* generatorPart, CFrameInterface* frame) override;

    float m_fRadius = 60.0f;  // "Radius"

protected:
    void DrawPoint(float& x, float& y) override;
};

class CRectangleGeneratorArea : public CGeneratorArea {
    DECLARE_CLASS_INFO(CRectangleGeneratorArea)

public:
    ~CRectangleGeneratorArea() override { DestroyOwnFields(); }
    void DrawDebug(CLayerPart* generatorPart, CFrameInterface* frame) override;

    float m_fWidth = 180.0f;  // "Width"
    float m_fHeight = 60.0f;  // "Height"
    float m_fAngle = 0.0f;    // "Angle", radians

protected:
    void DrawPoint(float& x, float& y) override;

private:
    // The rectangle's own point (x, y) turned by the angle, relative to the centre, unsquashed.
    void Turn(float& x, float& y) const;
};
