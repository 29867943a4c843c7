#pragma once
// How g++ compiles the framework's own code.
//
// Code a run executes a handful of times (registration, the verdict and its
// delivery, the exit actions, help, report files) is compiled at -O1 whatever
// the program's level: it then costs a fraction of the compile time it took
// at -O2, and none of its speed shows. Each such header opens its code with
// __QUORLAX_RARE_CODE_BEGIN and closes it with __QUORLAX_RARE_CODE_END.
// Other compilers compile it as the rest.

#if defined(__GNUC__) && !defined(__clang__) && !defined(QUORLAX_OPTIMIZE_ALL)
#define __QUORLAX_RARE_CODE_BEGIN _Pragma("GCC push_options") _Pragma("GCC optimize(\"O1\")")
#define __QUORLAX_RARE_CODE_END _Pragma("GCC pop_options")
#else
#define __QUORLAX_RARE_CODE_BEGIN
#define __QUORLAX_RARE_CODE_END
#endif

// The functions only some programs call (the generators', the scorer's, the
// registrations of conventions a build may leave out) are templates with one
// defaulted parameter, so a call reads as before but a program that never
// calls one neither instantiates what its body uses nor compiles it: g++
// instantiates whatever a non-template inline body uses, called or not.
#define __QUORLAX_WHEN_CALLED template <typename = void>
