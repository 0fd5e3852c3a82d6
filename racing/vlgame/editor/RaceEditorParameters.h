#pragma once
// vlRaceEditorParameters: the race editor's layout tunables, read from the file "Parameters"
// (extension "vlRaceEditor") in the UI folder of the current resolution and language, such as
// "tune/ui/640x480/en". Positions and sizes are in the editor's 640 x 480 layout units; colours
// are red, green, blue and alpha from 0 to 1.
//
// A missing file leaves the defaults. Every value is checked once it is read, with a warning for
// each one changed: a position or size is held inside the layout, and a zoom outside 1..4, a
// scale outside 0.1..4, a colour part outside 0..1 or a map offset off the layout takes its
// default. Main thread only.

#include "racing/zel/src/math/Vector.h"
#include "racing/zel/src/parse/FileIO.h"

#include <string>

class vlRaceEditorParameters : public parFileIO {
public:
    vlRaceEditorParameters();

    const char* GetDirectory() const override { return m_directory.c_str(); }
    const char* GetClassName() const override { return "vlRaceEditor"; }
    void        AddFields(datParser& parser) override;
    void        PostLoad() override;

    int     zoomLeft = 365, zoomTop = 70, zoomSide = 125;
    float   zoom = 3.0f;
    float   zoomSelectScale = 0.5f;
    int     menuLeft = 355, menuTop = 65, menuWidth = 150, menuHeight = 210;
    float   menuScale = 0.9f;
    int     helpLeft = 265, helpTop = 115;
    float   commandText[4] = {0.74f, 0.74f, 0.8f, 1.0f};
    float   secondText[4] = {0.22f, 0.44f, 0.49f, 1.0f};
    float   checkpointColour[4] = {0.55f, 0.64f, 0.87f, 0.37f};
    Vector2 losAngelesOffset{0.0f, 20.0f};
    Vector2 parisOffset{0.0f, 40.0f};
    Vector2 tokyoOffset{20.0f, 36.0f};

private:
    std::string m_directory;
};
