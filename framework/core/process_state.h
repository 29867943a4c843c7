#pragma once
// Every process-wide object, in one place and in construction order.
// Teardown runs in reverse, so the exit-time guard, built last, acts first,
// while everything its action touches is still alive.

#include <cstdio>
#include <fstream>
// libstdc++ declares std::function alone; the rest of <functional> (hash
// tables, searchers, bind) costs every program's compile a few percent.
#if __has_include(<bits/std_function.h>)
#include <bits/std_function.h>
#else
#include <functional>
#endif
#include <limits>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "checker.h"
#include "finalize_guard.h"
#include "in_stream.h"
#include "judge.h"
#include "quorlax_opt.h"
#include "random.h"
#include "scorer_guard.h"
#include "test_result.h"
#include "validator.h"

/// A process-wide object built in its place in the order and never destroyed:
/// what it holds is released by the end of the process anyway, and a program
/// then compiles no exit-time destructor for it, nor registers one. Reached
/// through a reference of the object's own type.
template <typename T>
class __quorlax_Lasting {
public:
    __quorlax_Lasting() { ::new (static_cast<void*>(bytes)) T(); }
    T& object() { return *std::launder(reinterpret_cast<T*>(bytes)); }

private:
    alignas(T) unsigned char bytes[sizeof(T)];
};

// Objects with constant initial values come first, so that they outlive
// every object with a constructor.
inline int quorlaxMode = RunUnknown;
inline std::string resultName;
inline bool olvexMode = false;
inline std::string olvexModeEncoding = "windows-1251";
inline __quorlax_Lasting<std::string> __quorlax_testsetObject;
inline std::string& __quorlax_testset = __quorlax_testsetObject.object();
inline __quorlax_Lasting<std::string> __quorlax_groupObject;
inline std::string& __quorlax_group = __quorlax_groupObject.object();
inline bool __quorlax_hasTestCase = false;
inline int __quorlax_testCase = -1;
/// Whether setTestCase has not been called yet; its first call decides
/// whether the program counts from 0.
inline bool __quorlax_testCaseFirstCall = true;
inline bool __quorlax_testCaseZeroBased = false;
inline double __quorlax_points = std::numeric_limits<double>::infinity();
inline int __quorlax_exitCode = 0;
/// The exit-time unused-option test, set by has_opt: a program that never
/// asks never compiles it.
inline void (*__quorlax_ensureNoUnusedOptsAtExit)() = nullptr;
inline bool __quorlax_ensureNoUnusedOptsSuppressed = false;
/// Set once process teardown has begun: a verdict then must not call exit again.
inline bool __quorlax_tearingDown = false;
/// The name tout was opened on, for the failure that names it.
inline __quorlax_Lasting<std::string> __quorlax_testOutputNameObject;
inline std::string& __quorlax_testOutputName = __quorlax_testOutputNameObject.object();
/// How long opening a FIFO by name waits for a writer; 0: as long as it takes.
inline int __quorlax_fifoWriterWaitSeconds = 0;
// The records' static members, defined here to keep all state in one place.
inline bool QuorlaxFinalizeGuard::alive = true;
inline bool QuorlaxFinalizeGuard::registered = false;
inline int random_t::version = -1;
/// The one scratch buffer of format; the count detects a re-entrant use.
const size_t __QUORLAX_FORMAT_BUFFER_SIZE = 16777216;
inline char __quorlax_format_buffer[__QUORLAX_FORMAT_BUFFER_SIZE];
inline int __quorlax_format_buffer_usage_count = 0;
/// The judge convention of this run: compiled in, or recognised at registration.
inline int __quorlax_judge = __quorlax_compiledJudge;
/// Set by an internal failure report, which is the judge's fault, not the data's.
inline bool __quorlax_misuse = false;
inline bool __quorlax_hasTeamMessage = false;
inline __quorlax_Lasting<std::string> __quorlax_teamMessageObject;
inline std::string& __quorlax_teamMessage = __quorlax_teamMessageObject.object();
/// The ICPC-style feedback directory, ending with a path separator; empty otherwise.
inline __quorlax_Lasting<std::string> __quorlax_feedbackDirObject;
inline std::string& __quorlax_feedbackDir = __quorlax_feedbackDirObject.object();
inline int __quorlax_passNumber = 1;
/// Where a CMS outcome goes: the standard output, or its copy once a manager
/// has moved the standard output to the contestant.
inline std::FILE* __quorlax_outcomeFile = nullptr;
/// The streams from and to the user processes after the first (CMS managers),
/// made once by that registration and never destroyed: the end of the process
/// closes their FIFOs.
inline InStream* __quorlax_userOutputs = nullptr;
inline int __quorlax_userOutputCount = 0;
inline std::FILE** __quorlax_userInputs = nullptr;
// The exit work of scorers and validators, set by their registrations: a
// program that never registers as one never compiles it.
inline void (*__quorlax_scorerExit)() = nullptr;
/// The scoring function, made by registerScorer alone and never destroyed.
inline std::function<double(std::vector<TestResult>)>* __quorlax_scorer = nullptr;
inline void (*__quorlax_validatorExit)() = nullptr;

// Objects with constructors, in their construction order.
inline const std::string outcomes[17] = {
    "accepted", "wrong-answer",   "presentation-error", "fail",     "fail",     "points",   "reserved",
    "reserved", "unexpected-eof", "reserved",           "reserved", "reserved", "reserved", "reserved",
    "reserved", "reserved",       "partially-correct"};
inline InStream inf;
inline InStream ouf;
inline InStream ans;
inline std::string checkerName = "untitled checker";
inline random_t rnd;
// The validator's file markers, built before the validator that writes them.
inline const std::string Validator::TEST_MARKUP_HEADER = std::string("MU\xF3\x01", 4);
inline const std::string Validator::TEST_CASE_OPEN_TAG = "!c";
inline const std::string Validator::TEST_CASE_CLOSE_TAG = ";";
inline Validator validator;
inline std::ofstream tout;
inline Checker checker;
inline __quorlax_Lasting<std::vector<std::string>> __quorlax_argvObject;
inline std::vector<std::string>& __quorlax_argv = __quorlax_argvObject.object();
inline __quorlax_Lasting<std::map<std::string, QuorlaxOpt>> __quorlax_optsObject;
inline std::map<std::string, QuorlaxOpt>& __quorlax_opts = __quorlax_optsObject.object();
inline QuorlaxScorerGuard __quorlax_scorer_guard;
// Pointers into argv, which lasts as long as the program.
inline __quorlax_Lasting<std::vector<char*>> __quorlax_judgeArgumentsObject;
inline std::vector<char*>& __quorlax_judgeArguments = __quorlax_judgeArgumentsObject.object();
inline QuorlaxFinalizeGuard quorlaxFinalizeGuard;
