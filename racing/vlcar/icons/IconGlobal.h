#pragma once
// vlIconGlobal: the colours and flash rates of the icons floating over racing cars and of the
// aiming lasers, one set shared by every car of a race: five laser start and end colours, five
// icon colours (colour 1 red, the others cyan by default), and the flag carrier's flash colour
// and rates. Tune "tune/vehicle/globalIconParams.vlIconGlobal"; a missing file or field keeps
// the defaults. Non-finite colour parts and flash rates outside 0..1000 are replaced by their
// defaults, with a warning.
//
// One global instance while the race layer is loaded: Create (a second Create keeps the first
// instance and its values), Destroy, GetInstance (null otherwise). Main thread only.

#include "racing/zel/src/math/Vector.h"
#include "racing/zel/src/parse/FileIO.h"

class vlIconGlobal : public parFileIO {
public:
    static constexpr int kColours = 5;

    // Makes and loads the instance unless one exists.
    static vlIconGlobal* Create();
    static void          Destroy();
    static vlIconGlobal* GetInstance();

    vlIconGlobal();
    void        AddFields(datParser& parser) override;
    void        PostLoad() override;
    const char* GetDirectory() const override { return "tune/vehicle"; }
    const char* GetClassName() const override { return "vlIconGlobal"; }

    Vector4 laserStart[kColours];
    Vector4 laserEnd[kColours];
    Vector4 icon[kColours];
    Vector4 m_flagFlashColor{0.628f, 0.109f, 0.628f, 1.0f};
    float   m_flagFlashRate = 5.06f;
    float   m_flagImmuneFlashRate = 40.0f;
};
