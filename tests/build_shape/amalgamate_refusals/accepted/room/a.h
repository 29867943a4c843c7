/*
 * Supplies the function whose result b.h stores in its global.
 */
#pragma once
#include <string>
#include <vector>
inline int a() { return 1; }
