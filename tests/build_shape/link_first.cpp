// First of two translation units that include the framework into one program.
#include "quorlax.h"

const InStream* infSeenByFirstUnit() { return &inf; }

std::string formatInFirstUnit(int value) { return format("value %d", value); }
