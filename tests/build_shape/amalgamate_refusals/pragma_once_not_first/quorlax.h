#pragma once
#include "late.h"
