// The setup program's application object; the framework's entry runs it.

#include "setup/SetupApp.h"

CSetupApp theApp;
