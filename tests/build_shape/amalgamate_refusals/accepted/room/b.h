/*
 * Defines b from a(), then includes vector only where the optional header is missing.
 */
#pragma once
#include <string>
#include "a.h"
#if 1
int b = a();
#endif
#if __has_include(<optional>)
#include <optional>
#else
#include <vector>
#endif
