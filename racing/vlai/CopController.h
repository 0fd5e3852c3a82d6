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
    // The police state in the pursuit's numbering (4 following, 6 chasing, 7 attacking); 0
    // until the pursuit's controller drives it.
    virtual int  PoliceState() const { return 0; }
    // A cop whose car is out of action (its simulation disabled) counts in no pursuit.
    virtual bool CarDisabled() const { return false; }

private:
    int m_suspect = -1;
};
