#pragma once
#ifdef SOMETHING
#include "other.h"
#endif
