// Building a package's programs by language, once each: the result is kept in a cache
// folder named by the sources and the compiler line, so an unchanged program is not built again.
#pragma once

#include <string>
#include <vector>

#include "package.h"
#include "process.h"

namespace workbench {

struct BuiltProgram {
    bool ok = false;
    bool missingTool = false;  // the language's compiler or runtime is not on this machine
    bool cached = false;       // found built
    std::string message;       // why it failed: the compiler's first lines
    Command command;           // how to run it, without the test's arguments
};

struct BuildOptions {
    std::string cacheFolder;
    double memoryMb = 2048;  // for runtimes that take their heap and stack on the command line
};

// Builds one program (thread-safe: different programs may build at once).
BuiltProgram buildProgram(const PackageProgram& program, const BuildOptions& options);

}  // namespace workbench
