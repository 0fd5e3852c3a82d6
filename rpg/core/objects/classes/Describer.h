#pragma once
// Describer registries
//
// The object model does not know which data file an object came from; subsystems that load
// objects register callbacks that answer for their own objects. Three registries: file-name
// describers (which file an object belongs to), save handlers (a subsystem that saves an object
// itself) and existence checkers (whether an object's file exists). Callbacks are asked in
// registration order; the first that answers true decides.
//
// Contract: registries only grow; they are filled at start-up, before data is loaded. Main
// thread only.

class CObject;
class CStr;

using FileNameDescriber = bool (*)(CObject* object, CStr& path);      // true: path names the object's file
using SaveHandler       = bool (*)(CObject* object, bool& result);    // true: handled, result is the outcome
using ExistenceChecker  = bool (*)(CObject* object, bool& result);    // true: decided, result is the answer

void RegisterFileNameDescriber(FileNameDescriber describer);
void RegisterSaveHandler(SaveHandler handler);
void RegisterExistenceChecker(ExistenceChecker checker);

// The data file of the object, from the first describer that knows it; false when none does.
bool GetObjectSourceFileName(CObject* object, CStr& path);
// The first save handler's result; else the object written to the file a describer names
// (false when none names one).
bool SaveObjectToSourceFile(CObject* object);
// The first existence checker's answer; else whether the file a describer names exists (true
// when none names one).
bool ObjectSourceFileExists(CObject* object);
