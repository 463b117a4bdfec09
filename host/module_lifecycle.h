// Creation and destruction of the command modules for one run.
#pragma once

// Creates basic … multiplay in order. On a failure reports "Startup Error: <module>_create failed",
// destroys the modules already created (newest first) and returns false.
bool createModules();
// Destroys all modules, multiplay … basic.
void destroyModules();
