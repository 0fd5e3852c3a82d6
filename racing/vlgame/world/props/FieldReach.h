#pragma once
// Force fields reaching the city's props. A live field is a fixed object of the level, and the
// simulator meets statics only when something moving hits them or when they are queued for a
// retest; a standing prop never moves, so before each step every prop that stands within a
// live field's reach is queued, and the field's push then breaks it as a hit would (a glass
// prop's pane shatters away from the field). Main thread only.

class phLevel;
class phSimulator;
class vlForceFieldManager;

// Queues for the simulator's next step every standing banger of the level whose bound overlaps
// a live field of the manager (as many as the simulator's retest list holds); the number queued.
int vlQueuePropsInFields(const vlForceFieldManager& fields, phLevel& level, phSimulator& simulator);
