/*
 * Lets a script set off generators by name: Execute hands the stored name to the inherited target
 * lookup, and ExecuteOnTarget starts the generator AI of the part it is given. It shares
 * m_bAlreadyGenerated with CGeneratorAI::Update, so whichever route comes first keeps the other
 * from running.
 */
#include "rpg/ai/generators/ForceGenerateAction.h"

#include "rpg/ai/generators/GeneratorBaseAI.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/parts/LayerPart.h"

IMPLEMENT_CLASS_INFO(CForceGenerateAction, CAction, 1.0f)

void CForceGenerateAction::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CTargetNameProperty("Generator Name", MemberOffset(&CForceGenerateAction::m_GeneratorName),
                                             sizeof(CStr), 1, "", nullptr));
}

bool CForceGenerateAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    ExecuteOnTargets(map, m_GeneratorName, triggerPart, triggerAI, instigator, 0.0f, nullptr);
    return true;
}

bool CForceGenerateAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    if (!target) return true;
    // The search names the abstract base, so a generator of any derived class matches; a part
    // without one is passed over.
    auto* generator = static_cast<CGeneratorBaseAI*>(target->FindAI(CGeneratorBaseAI::GetStaticClassInfo(), false));
    if (generator && !generator->m_bAlreadyGenerated) {
        // Done before it runs: an after action that forces this generator again finds it done
        // instead of generating without end.
        generator->m_bAlreadyGenerated = 1;
        generator->Generate(target);
    }
    return true;
}
