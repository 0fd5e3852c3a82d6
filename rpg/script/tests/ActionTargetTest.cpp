/*
 * Checks how a target text beginning with "$" is matched to the trigger or instigator, ignoring
 * case and accepting shortened names.
 */
#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"
#include "rpg/world/parts/LayerPart.h"

#include <gtest/gtest.h>

namespace {

TEST(ActionSingleTarget, SubjectNamesAndTheirLeadingPartsNameTheSubjects)
{
    CLayerPart trigger, instigator;
    const struct {
        const char* text;
        CLayerPart* part;
    } cases[] = {
        {"$Instigator", &instigator}, {"$inst", &instigator}, {"$TRIGGER", &trigger}, {"$trig", &trigger},
        {"$t", nullptr},  // "$touching" is tried first
        {"", nullptr},    {"Guard", nullptr}, {"$Instigators", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CAction::FindSingleTarget(nullptr, CStr(c.text), &trigger, &instigator, nullptr, nullptr, false,
                                            CLayerPart::GetStaticClassInfo(), nullptr),
                  c.part);
    }
    // A missing instigator gives null; the trigger does not stand in for it.
    EXPECT_EQ(CAction::FindSingleTarget(nullptr, CStr("$Instigator"), &trigger, nullptr, nullptr, nullptr, false,
                                        nullptr, nullptr),
              nullptr);
}

}  // namespace
