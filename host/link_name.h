// The name under which compiled code refers to a run-time symbol, derived from its declaration.
#pragma once
#include <string>

// "_krStrLoad" -> "__krStrLoad"; "%KeyDown%key" -> "_fkeydown"; "$GetEnv$env_var" -> "_fgetenv".
std::string linkName(const char* declaration);
