#pragma once
// The session's answers to the object model's questions about data files (Describer.h): a
// loaded model is its folder's "Properties.txt", a sequence that of its folder inside the first
// loaded model holding it; a map's saved state belongs to the current map's file and is never
// written back to a data file of its own; the rules come from "Rules.txt"; a listed font is the
// file it was read from. Models, sequences and fonts that no list holds have no data file.
// Registered at start-up.

class CObject;
class CStr;

// The data file of the object; false for objects the session does not know.
bool GetSessionDataFileName(CObject* object, CStr& path);
// A map's saved state claims its save (flag true: handled, nothing written); false for others.
bool IsMapSavedData(CObject* object, bool& flag);
