#pragma once
// top
#include <vector>
#include "room/a.h"
#include "room/b.h"
