// Test support library (fixtures shared by the test programs).
#include "support/TestEngine.h"
