#include "rpg/ai/base/LayerPartAI.h"

#include "rpg/core/objects/Subscription.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CLayerPartAI, CAIBase, 1.0f)

void CLayerPartAI::RegisterProperties(CClassInfo& info) { info.SetCategory("AI"); }

void CLayerPartAI::DrawOverlay(CLayerPart*, CFrameInterface*) {}

CLayerPartAI::~CLayerPartAI()
{
    if (m_pPublisher) m_pPublisher->Publish(this, "Delete");
    delete m_pPublisher;
    DestroyOwnFields();
}

void CLayerPartAI::AddSubscriber(CObject* object)
{
    if (!m_pPublisher) {
        m_pPublisher = new CPublisher;
        m_pPublisher->ResetToDefaults();
    }
    m_pPublisher->Subscribe(object, -1, "");
}

void CLayerPartAI::RemoveSubscriber(CObject* object)
{
    if (m_pPublisher) m_pPublisher->Unsubscribe(object);
}
