/*
 * Defines a global initialised by calling the function from a.h.
 */
#pragma once
#include <string>
#include "a.h"
#if 1
int b = a();
#endif
