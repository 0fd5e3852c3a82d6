#pragma once
// CPlugInBehaviorStrikeAction: runs "Strike Action" when its weapon strikes, the struck part
// as trigger part and the striker as instigator, on the striker's map.

#include "rpg/ai/plugins/PlugInBehavior.h"

class CPlugInBehaviorStrikeAction : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CPlugInBehaviorStrikeAction)

public:
    ~CPlugInBehaviorStrikeAction() override { DestroyOwnFields(); }

    void Strike(CPlugInUseContext& context) override;

private:
    CAction* m_pStrikeAction = nullptr;  // "Strike Action", owned
};
