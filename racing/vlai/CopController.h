#pragma once
// aiCopController: the police car's controller, in the least form the police tables need until
// the pursuit comes: whether it may take a suspect as backup, and taking it. A controller that
// has no suspect accepts one. Main thread only.

#include "racing/vlai/Brain.h"

struct aiOffenceRecord;

class aiCopController : public aiBrain {
public:
    using aiBrain::aiBrain;

    virtual bool CanBackUp(const aiOffenceRecord&) const { return m_suspect < 0; }
    virtual void OfferTarget(const aiOffenceRecord& record);
    int          GetTarget() const override { return m_suspect; }

private:
    int m_suspect = -1;
};
