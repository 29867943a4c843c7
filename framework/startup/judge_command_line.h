#pragma once
// The judges' command lines: recognising the ICPC-style form, reading each
// convention's arguments and opening its streams, and the calls a convention
// offers beyond verdicts (team message, passes, several user processes).

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ios>
#include <string>
#include <vector>

#include "../core/code_generation.h"
#include "../core/judge.h"
#include "../core/process_state.h"
#include "../options/options.h"
#include "../stream/buffered_file_input_stream_reader.h"
#include "../stream/file_input_stream_reader.h"
#include "../stream/opening.h"
#include "../text/format.h"
#include "../verdict/delivery.h"
#include "help.h"

__QUORLAX_RARE_CODE_BEGIN

inline bool __quorlax_isDirectory(const char* path) {
    struct stat info;
    return path != nullptr && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

/// Whether the argument is the ICPC-style feedback directory: an existing
/// directory named with a trailing separator, as those judges pass it. Without
/// the separator it stays the default form's (failing) answer file.
inline bool __quorlax_isFeedbackDir(const char* path) {
    size_t length = std::strlen(path);
    return length > 0 && path[length - 1] == '/' && __quorlax_isDirectory(path);
}

/// The third argument after the program name, not counting the test-set and
/// group options and their values; null when there is none.
inline const char* __quorlax_thirdPositional(int argc, char* argv[]) {
    int seen = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--testset") == 0 || std::strcmp(argv[i], "--group") == 0)
            ++i;
        else if (++seen == 3)
            return argv[i];
    }
    return nullptr;
}

/// The ICPC-style form puts the feedback directory third, where the default
/// form's answer file can never be one; a compiled-in convention is never changed.
inline void __quorlax_recogniseJudge(int argc, char* argv[], bool positionsCountOptions) {
    if (__quorlax_compiledJudge != __quorlax_DefaultJudge) return;
    const char* third = positionsCountOptions ? (argc > 3 ? argv[3] : nullptr) : __quorlax_thirdPositional(argc, argv);
    if (third != nullptr && __quorlax_isFeedbackDir(third)) __quorlax_judge = __quorlax_IcpcJudge;
}

/// Where this framework keeps the pass number between the passes of a
/// multi-pass problem; the judge keeps the feedback directory meanwhile.
const char* const __quorlax_passFileName = "quorlax_pass.txt";

/// The pass number kept in the file f: only what writeNextPass writes, digits
/// of a number from 1 that fits an int and one line feed at most; 0 for
/// anything else, which would run some other pass than the judge keeps.
inline int __quorlax_readPassNumber(std::FILE* f) {
    long long number = 0;
    bool digits = false, lineFeed = false;
    for (int c; (c = std::getc(f)) != EOF;) {
        if (lineFeed || (c == '\n' ? !digits : c < '0' || c > '9')) return 0;
        if (c == '\n') {
            lineFeed = true;
            continue;
        }
        digits = true;
        number = number * 10 + (c - '0');
        if (number > 2147483647) return 0;
    }
    return digits ? static_cast<int>(number) : 0;
}

inline void __quorlax_useFeedbackDir(const char* dir) {
    __quorlax_feedbackDir = dir;
    if (__quorlax_feedbackDir.empty() || __quorlax_feedbackDir.back() != '/') __quorlax_feedbackDir += '/';
    std::string name = __quorlax_feedbackDir;
    name += __quorlax_passFileName;
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (f == nullptr) return;
    int number = __quorlax_readPassNumber(f);
    std::fclose(f);
    if (number < 1) __quorlax_quitNaming(ouf, ResultFail, "Expected a pass number in '", name, "'");
    __quorlax_passNumber = number;
}

inline void __quorlax_keepJudgeArguments(int argc, char* argv[], int first) {
    __quorlax_judgeArguments.assign(argv + first, argv + (argc > first ? argc : first));
}

/// Opens a stream on a handle the way a named file is opened: the block
/// reader, the size limit, no read log.
inline void __quorlax_openHandleAsFile(InStream& stream, std::FILE* file, const std::string& name, TMode mode) {
    __quorlax_dropReader(stream);
    stream.isOpen = false;
    stream.name = name;
    stream.mode = mode;
    stream.isStdHandle = true;
    struct stat info;
    if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<unsigned long long>(info.st_size) > stream.fileSizeLimit)
        stream.quitf(ResultPresentationError, "File size exceeds %llu bytes, size is %llu",
                     static_cast<unsigned long long>(stream.fileSizeLimit),
                     static_cast<unsigned long long>(info.st_size));
    stream.reader = new BufferedFileInputStreamReader(file, name, &stream);
    stream.isOpen = true;
}

/// Opens a stream on a handle read character by character, as an interaction needs.
inline void __quorlax_openHandleForInteraction(InStream& stream, std::FILE* file, const std::string& name, TMode mode) {
    __quorlax_dropReader(stream);
    stream.name = name;
    stream.mode = mode;
    stream.isStdHandle = true;
    stream.reader = new FileInputStreamReader(file, name);
    stream.isOpen = true;
}

inline void __quorlax_registerIcpcChecker(int argc, char* argv[]) {
    if (argc > 1 && std::strcmp(argv[1], "--help") == 0) __quorlax_help();
    if (argc < 4)
        quit(ResultFail,
             "Program must be run with the following arguments: "
             "<input-file> <answer-file> <feedback-dir> [<argument>...] < <output-file>");
    // The feedback directory first: every later failure is reported there.
    __quorlax_useFeedbackDir(argv[3]);
    __quorlax_keepJudgeArguments(argc, argv, 4);
    inf.__quorlax_initNamed(argv[1], InputMode);
    // A file on the standard input (as judges give it) is opened anew by its
    // name, so that it reads as any named output, also for programs that
    // reopen their streams' files; a pipe is read through the handle.
    struct stat info;
    if (fstat(0, &info) == 0 && S_ISREG(info.st_mode) && access("/dev/stdin", R_OK) == 0)
        ouf.__quorlax_initNamed("/dev/stdin", OutputMode);
    else
        __quorlax_openHandleAsFile(ouf, stdin, "stdin", OutputMode);
    ouf.skipBom();
    ans.__quorlax_initNamed(argv[2], AnswerMode);
}

// The conventions only a build for them speaks are templates, called only
// there: another build compiles none of them.
__QUORLAX_WHEN_CALLED inline void __quorlax_registerCmsChecker(int argc, char* argv[]) {
    if (argc > 1 && std::strcmp(argv[1], "--help") == 0) __quorlax_help();
    if (argc != 4)
        quit(ResultFail,
             "Program must be run with the following arguments: "
             "<input-file> <correct-output> <contestant-output>");
    inf.__quorlax_initNamed(argv[1], InputMode);
    ouf.__quorlax_initNamed(argv[3], OutputMode);
    ouf.skipBom();
    ans.__quorlax_initNamed(argv[2], AnswerMode);
}

__QUORLAX_WHEN_CALLED inline void __quorlax_registerEjudgeChecker(int argc, char* argv[]) {
    if (argc > 1 && std::strcmp(argv[1], "--help") == 0) __quorlax_help();
    if (argc != 3 && argc != 4)
        quit(ResultFail,
             "Program must be run with the following arguments: "
             "<input-file> <output-file> [<answer-file>]");
    inf.__quorlax_initNamed(argv[1], InputMode);
    ouf.__quorlax_initNamed(argv[2], OutputMode);
    ouf.skipBom();
    if (argc == 4) {
        ans.__quorlax_initNamed(argv[3], AnswerMode);
    } else {
        ans.name = "unopened answer stream";
        ans.mode = AnswerMode;
    }
}

/// The file tout writes in the feedback directory under the ICPC-style convention.
const char* const __quorlax_icpcTestOutputName = "testoutput.txt";

inline void __quorlax_registerIcpcInteractor(int argc, char* argv[]) {
    if (argc > 1 && std::strcmp(argv[1], "--help") == 0) __quorlax_help();
    if (argc < 4)
        quit(ResultFail,
             "Program must be run with the following arguments: "
             "<input-file> <answer-file> <feedback-dir> [<argument>...]");
    // A team that stops reading must not take the interactor with it.
    std::signal(SIGPIPE, SIG_IGN);
    __quorlax_useFeedbackDir(argv[3]);
    __quorlax_keepJudgeArguments(argc, argv, 4);
    inf.__quorlax_initNamed(argv[1], InputMode);
    std::string toutName = __quorlax_feedbackDir;
    toutName += __quorlax_icpcTestOutputName;
    tout.open(toutName, std::ios_base::out | std::ios_base::trunc);
    if (tout.fail() || !tout.is_open()) {
        std::string failure = "Can not write to the test-output-file '";
        failure += toutName;
        failure += '\'';
        quit(ResultFail, failure);
    }
    ouf.__quorlax_initHandle(stdin, OutputMode);
    ans.__quorlax_initNamed(argv[2], AnswerMode);
}

/// A FIFO from a user process, opened before its writer exists: the first
/// read waits for the writer (or its end), then reads block as usual, so
/// the writer's end still reads as the end.
struct __quorlax_UserFifo {
    int fd;
    bool ready;
};

inline ssize_t __quorlax_userFifoRead(void* cookie, char* buffer, size_t size) {
    __quorlax_UserFifo* fifo = static_cast<__quorlax_UserFifo*>(cookie);
    if (!fifo->ready) {
        struct pollfd wait = {fifo->fd, POLLIN, 0};
        while (poll(&wait, 1, -1) < 0 && errno == EINTR) {
        }
        int flags = fcntl(fifo->fd, F_GETFL);
        if (flags != -1) fcntl(fifo->fd, F_SETFL, flags & ~O_NONBLOCK);
        fifo->ready = true;
    }
    for (;;) {
        ssize_t n = read(fifo->fd, buffer, size);
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

inline int __quorlax_userFifoClose(void* cookie) {
    __quorlax_UserFifo* fifo = static_cast<__quorlax_UserFifo*>(cookie);
    int result = close(fifo->fd);
    delete fifo;
    return result;
}

inline std::FILE* __quorlax_openUserFifo(const char* name, int& fd) {
    // Not blocking: the user process may open its ends in either order.
    fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    cookie_io_functions_t functions;
    std::memset(&functions, 0, sizeof functions);
    functions.read = __quorlax_userFifoRead;
    functions.close = __quorlax_userFifoClose;
    __quorlax_UserFifo* fifo = new __quorlax_UserFifo{fd, false};
    std::FILE* file = fopencookie(fifo, "r", functions);
    if (file == nullptr) {
        close(fd);
        delete fifo;
    }
    return file;
}

/// How long a CMS manager waits for the user processes to open their FIFOs.
const int __quorlax_userConnectSeconds = 10;

__QUORLAX_WHEN_CALLED [[noreturn]] inline void __quorlax_userDidNotConnect(const std::vector<std::FILE*>& from,
                                                                           const std::vector<int>& to) {
    // Nothing of the connection made so far outlives the verdict.
    for (std::FILE* f : from) std::fclose(f);
    for (int fd : to) close(fd);
    quit(ResultWrongAnswer, "the contestant's program did not connect");
}

/// Opens a FIFO to a user process once it has the reading end open, trying
/// until deadline (of the monotonic clock, in milliseconds); -1 with ENXIO when it never did.
inline int __quorlax_openUserFifoForWriting(const char* name, long long deadline) {
    for (;;) {
        int fd = open(name, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            int flags = fcntl(fd, F_GETFL);
            if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
            return fd;
        }
        if (errno == EINTR) continue;
        if (errno != ENXIO || __quorlax_monotonicMilliseconds() >= deadline) return -1;
        usleep(10000);
    }
}

/// Waits until deadline for a user process to open the writing end of the
/// FIFO behind f and fd (or to have opened it and gone).
inline bool __quorlax_waitForUserWriter(std::FILE* f, int fd, long long deadline) {
    long long left = deadline - __quorlax_monotonicMilliseconds();
    int pushback = -1;
    if (!__quorlax_waitForWriter(fd, left > 0 ? static_cast<int>((left + 999) / 1000) : 0, pushback)) return false;
    if (pushback >= 0) std::ungetc(pushback, f);
    return true;
}

__QUORLAX_WHEN_CALLED inline void __quorlax_registerCmsManager(int argc, char* argv[]) {
    if (argc > 1 && std::strcmp(argv[1], "--help") == 0) __quorlax_help();
    if (argc < 3 || argc % 2 == 0)
        quit(ResultFail,
             "Program must be run with the following arguments: "
             "<fifo-from-user> <fifo-to-user> [<fifo-from-user> <fifo-to-user>...] < <input-file>");
    // A user process that dies must not take the manager with it.
    std::signal(SIGPIPE, SIG_IGN);
    inf.__quorlax_initHandle(stdin, InputMode);
    ans.name = "unopened answer stream";

    int pairs = (argc - 1) / 2;
    // A user that never connects is a verdict on its output, which is not open yet.
    ouf.name = argv[1];
    ouf.mode = OutputMode;
    const long long deadline = __quorlax_monotonicMilliseconds() + 1000LL * __quorlax_userConnectSeconds;
    std::vector<std::FILE*> from;
    std::vector<int> fromFds;
    for (int i = 0; i < pairs; ++i) {
        int fd = -1;
        std::FILE* f = __quorlax_openUserFifo(argv[1 + 2 * i], fd);
        if (f == nullptr) quit(ResultFail, std::string("Can not open the FIFO '") + argv[1 + 2 * i] + "'");
        from.push_back(f);
        fromFds.push_back(fd);
    }
    // Every reading end is open, so the user processes' writing opens do not
    // wait for us while we wait for their reading ends here.
    std::vector<int> to;
    for (int i = 0; i < pairs; ++i) {
        int fd = __quorlax_openUserFifoForWriting(argv[2 + 2 * i], deadline);
        if (fd < 0 && errno == ENXIO) __quorlax_userDidNotConnect(from, to);
        if (fd < 0) quit(ResultFail, std::string("Can not open the FIFO '") + argv[2 + 2 * i] + "'");
        to.push_back(fd);
    }
    for (size_t i = 0; i < from.size(); ++i)
        if (!__quorlax_waitForUserWriter(from[i], fromFds[i], deadline)) __quorlax_userDidNotConnect(from, to);

    // The standard output carries the outcome; the program's own writes go to
    // the first user process.
    std::fflush(stdout);
    int outcome = dup(1);
    if (outcome < 0 || dup2(to[0], 1) < 0) quit(ResultFail, "Can not move the standard output to the user process");
    close(to[0]);
    __quorlax_outcomeFile = fdopen(outcome, "w");

    __quorlax_openHandleForInteraction(ouf, from[0], argv[1], OutputMode);
    __quorlax_userOutputs = new InStream[static_cast<size_t>(pairs - 1)];
    __quorlax_userInputs = new std::FILE*[static_cast<size_t>(pairs - 1)];
    __quorlax_userOutputCount = pairs - 1;
    for (int i = 1; i < pairs; ++i) {
        __quorlax_openHandleForInteraction(__quorlax_userOutputs[static_cast<size_t>(i - 1)],
                                           from[static_cast<size_t>(i)], argv[1 + 2 * i], OutputMode);
        __quorlax_userInputs[i - 1] = fdopen(to[static_cast<size_t>(i)], "w");
    }
}

__QUORLAX_WHEN_CALLED inline void __quorlax_registerIcpcValidator(int argc, char* argv[]) {
    // Free-form words: the validator's own options keep their meaning, every
    // other word is an argument, and key=value or --key value an option too.
    __quorlax_judgeArguments.clear();
    __quorlax_opts.clear();
    static const char* const ownOptions[] = {
        "--testset",  "--group",           "--testOverviewLogFileName", "--testMarkupFileName",
        "--testCase", "--testCaseFileName"};
    for (int i = 1; i < argc; ++i) {
        bool own = false;
        for (const char* option : ownOptions) own = own || std::strcmp(argv[i], option) == 0;
        if (own) {
            ++i;
            continue;
        }
        __quorlax_judgeArguments.push_back(argv[i]);
    }
    std::vector<char*> words;
    words.push_back(argc > 0 ? argv[0] : nullptr);
    words.insert(words.end(), __quorlax_judgeArguments.begin(), __quorlax_judgeArguments.end());
    size_t count = words.size();
    for (size_t index = 1; index < count;) {
        const char* word = words[index];
        const char* equals = std::strchr(word, '=');
        if (getOptType(words[index]) == 0 && equals != nullptr && equals != word) {
            __quorlax_opts[std::string(word, equals)].text = equals + 1;
            ++index;
        } else {
            index += parseOpt(count, words.data(), index, __quorlax_opts);
        }
    }
    __quorlax_argv.assign(__quorlax_judgeArguments.begin(), __quorlax_judgeArguments.end());
    __quorlax_argv.insert(__quorlax_argv.begin(), argc > 0 && argv[0] != nullptr ? argv[0] : "");
    // The problem's configuration passes the same words to every test group.
    __quorlax_ensureNoUnusedOptsSuppressed = true;
}

/// Sets a message the contestant sees (printf-style): teammessage.txt under the
/// ICPC-style convention, the first line of the standard error stream under CMS;
/// the other conventions have no such message and ignore it.
inline void setTeamMessage(const char* fmt, ...) __QUORLAX_PRINTF(1, 2);
inline void setTeamMessage(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    __quorlax_teamMessage = __quorlax_vformat(fmt, ap);
    va_end(ap);
    __quorlax_hasTeamMessage = true;
}

/// The pass of a multi-pass problem this run judges, from 1; always 1 outside
/// the ICPC-style convention.
inline int passNumber() { return __quorlax_passNumber; }

/// Writes the next pass's input (nextpass.in in the feedback directory) and
/// remembers the pass number there; an accepting verdict then starts that
/// pass. Outside the ICPC-style convention there are no passes and it does nothing.
inline void writeNextPass(const std::string& input) {
    if (__quorlax_judge != __quorlax_IcpcJudge || __quorlax_feedbackDir.empty()) return;
    std::string name = __quorlax_feedbackDir + "nextpass.in";
    if (!__quorlax_writeFeedback("nextpass.in", input))
        quit(ResultFail, "Can not write to the next pass's input '" + name + "'");
    if (!__quorlax_writeFeedback(__quorlax_passFileName, std::to_string(__quorlax_passNumber + 1) + "\n"))
        quit(ResultFail, "Can not write to '" + __quorlax_feedbackDir + __quorlax_passFileName + "'");
}

/// The free-form words the judge passes after the fixed part of the command
/// line: after the feedback directory in the ICPC-style form, after the
/// validator's own options in an ICPC-style validator; empty otherwise.
inline std::vector<std::string> judgeArguments() {
    return std::vector<std::string>(__quorlax_judgeArguments.begin(), __quorlax_judgeArguments.end());
}

/// The number of user processes an interaction talks to (several only for CMS managers).
inline int userCount() { return 1 + __quorlax_userOutputCount; }

/// What user process index (from 0) writes; user 0 is ouf.
inline InStream& fromUser(int index) {
    if (index == 0) return ouf;
    if (index < 0 || index >= userCount())
        quit(ResultFail, "No user process " + std::to_string(index) + ", there are " + std::to_string(userCount()));
    return __quorlax_userOutputs[static_cast<size_t>(index - 1)];
}

/// Where to write to user process index (from 0); user 0 is the standard output.
inline std::FILE* toUser(int index) {
    if (index == 0) return stdout;
    if (index < 0 || index >= userCount())
        quit(ResultFail, "No user process " + std::to_string(index) + ", there are " + std::to_string(userCount()));
    return __quorlax_userInputs[static_cast<size_t>(index - 1)];
}

__QUORLAX_RARE_CODE_END
