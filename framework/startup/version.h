#pragma once
// The one place the version is written; the build and the package files read it from here.

#define QUORLAX_VERSION "0.1.0"
