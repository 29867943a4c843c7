#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "package.h"

namespace {

using workbench::detectLanguage;

TEST(PackageLanguage, ByExtension) {
    struct Row {
        std::vector<std::string> files;
        const char* code;
    };
    const Row rows[] = {
        {{"a.cpp"}, "cpp"},
        {{"A.C"}, "cpp"},
        {{"main.cpp", "helper.c", "helper.h"}, "cpp"},  // C beside C++ is a helper
        {{"a.py3"}, "python3"},
        {{"solve.py", "__init__.py", "io.py"}, "python3"},
        {{"Main.java", "Helper.java"}, "java"},
        {{"main.js", "lib.js", "README"}, "javascript"},
        {{"add.adb", "util.ads", "util.adb"}, "ada"},
        {{"add.f"}, "fortran"},
        {{"add.for"}, "fortran"},
        {{"add.f90"}, "fortran"},
        {{"add.cob"}, "cobol"},
        {{"add.pl"}, "perl"},
        {{"add.pas"}, "pascal"},
        {{"notes.txt"}, ""},
        {{"Makefile"}, ""},
    };
    for (const Row& r : rows) EXPECT_EQ(detectLanguage(r.files), r.code) << r.files[0];
}

}  // namespace
