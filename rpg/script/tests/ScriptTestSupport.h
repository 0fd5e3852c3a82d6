#pragma once
// Parts, actions and a report recorder for the scripting tests: a box part on a map, an action
// that logs each run, and the collection of the script reports made while a recorder lives.

#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/script/Action.h"
#include "rpg/world/parts/SimpleLayerPart.h"

#include <string>
#include <vector>

// A part covering (x, y) to (x + 10, y + 10) for every rectangle kind, with an optional bounds
// polygon (not saved) placed at its position.
class CTestScriptPart : public CSimpleLayerPart {
    DECLARE_CLASS_INFO(CTestScriptPart)

public:
    ~CTestScriptPart() override { DestroyOwnFields(); }

    bool           GetScreenRect(RECT& out, int kind, const POINT* offset) const override;
    bool           HitTest(std::int32_t, std::int32_t, int) const override { return false; }
    const CPoly2D* GetBoundsPolygon() const override { return m_Polygon.IsEmpty() ? nullptr : &m_Polygon; }
    void           GetPolygonOrigin(SFloatPoint& out) const override { GetPosition(out); }

    CPoly2D m_Polygon;
};

// Logs "<update> <label> <target>" for every run into a shared log, where the update is the
// game clock in thirtieths of a second and the target the part it ran on (its target, or else
// its instigator; "-" for none). Answers "Succeeds". With a "Target Name" it runs on the parts
// the text names, "Stagger" seconds apart.
class CTestLogAction : public CAction {
    DECLARE_CLASS_INFO(CTestLogAction)

public:
    ~CTestLogAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

    static std::vector<std::string>& Log();

    CStr         m_Label;          // "Label"
    std::uint8_t m_bSucceeds = 1;  // "Succeeds"
    CStr         m_TargetName;     // "Target Name"
    float        m_fStagger = 0.0f;  // "Stagger"

private:
    bool Record(CLayerPart* part);
};

// Collects the script reports made while it lives.
class CReportRecorder {
public:
    CReportRecorder();
    ~CReportRecorder();
    CReportRecorder(const CReportRecorder&) = delete;
    CReportRecorder& operator=(const CReportRecorder&) = delete;

    std::vector<std::string> reports;
};

// The whole file, empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// A new log action with the label.
CTestLogAction* NewLogAction(const char* label, bool succeeds = true);
