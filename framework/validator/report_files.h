#pragma once
// The three report files a validator writes at exit: the overview log of
// bounds hits and features, the markup of the input with test-case marks,
// and the text of one extracted test case. The last two stream from the
// read log of inf, so that writing costs no second copy of the input.

#include <cstddef>
#include <cstdio>
#include <string>

#include "../core/code_generation.h"
#include "../core/process_state.h"
#include "../core/quit.h"
#include "../core/result.h"
#include "../core/validator.h"
#include "../stream/file_input_stream_reader.h"
#include "../stream/read_log.h"
#include "../verdict/delivery.h"

__QUORLAX_RARE_CODE_BEGIN

/// Opens a report target: "stdout" and "stderr" name the standard handles;
/// anything else is a file, replaced. Null when it cannot be opened.
inline std::FILE* __quorlax_openReportFile(const std::string& fileName) {
    if (fileName == "stdout") return stdout;
    if (fileName == "stderr") return stderr;
    return std::fopen(fileName.c_str(), "wb");
}

/// Flushes the target and closes it unless it is a standard handle; false
/// when a file's bytes did not all reach it.
inline bool __quorlax_closeReportFile(std::FILE* file) {
    if (file == stdout || file == stderr) {
        std::fflush(file);
        return true;
    }
    bool written = std::fflush(file) == 0 && !std::ferror(file);
    return std::fclose(file) == 0 && written;
}

/// Ends the run with the failure of a report file, named in parentheses.
[[noreturn]] inline void __quorlax_failReport(const char* what, const std::string& fileName) {
    std::string message = what;
    message += " (";
    message += fileName;
    message += ')';
    __quorlax_fail(message);
}

/// The read log of inf, with the checks that guard it; null when inf has no
/// source.
inline const CompactReadLog* __quorlax_validatorReadLog() {
    if (quorlaxMode != RunValidator || inf.mode != InputMode || !inf.isStdHandle)
        __quorlax_fail("InStream::getReadChars can be used only for inf in validator-mode.");
    if (inf.reader == nullptr) return nullptr;
    // A standard handle is always read through the logging source.
    return &static_cast<FileInputStreamReader*>(inf.reader)->log();
}

/// Calls bytes(index, p, n) for every stretch of characters of the log and
/// mark(index, testCase) for every test-case mark. The end-of-file entries
/// are skipped wherever they stand: they are no input byte, and a mark set
/// after the end was reached must not turn one into 0xFF. Indices count every
/// entry.
template <typename Bytes, typename Mark>
inline void __quorlax_forEachLogged(const CompactReadLog& log, Bytes&& bytes, Mark&& mark) {
    log.forEachRun(bytes, [&](size_t i, int entry) {
        if (entry > 256) mark(i, entry - 256);
    });
}

inline void Validator::writeTestOverviewLog() {
    if (testOverviewLogFileName.empty() || __quorlax_exitCode != 0) return;
    std::string fileName = testOverviewLogFileName;
    testOverviewLogFileName.clear();

    std::FILE* file = __quorlax_openReportFile(fileName);
    if (file == nullptr)
        __quorlax_failReport("Validator::writeTestOverviewLog: can't write test overview log to", fileName);
    // Bounds lines first, then feature lines, each in byte-wise order of the names.
    for (const auto& entry : boundsHits) {
        std::fputc('"', file);
        std::fputs(entry.first.c_str(), file);
        std::fputs("\":", file);
        if (entry.second.minValueHit) std::fputs(" min-value-hit", file);
        if (entry.second.maxValueHit) std::fputs(" max-value-hit", file);
        std::fputc('\n', file);
    }
    for (const std::string& name : features) {
        std::fputs("feature \"", file);
        std::fputs(name.c_str(), file);
        std::fputs("\":", file);
        if (hitFeatures.count(name)) std::fputs(" hit", file);
        std::fputc('\n', file);
    }
    if (!__quorlax_closeReportFile(file))
        __quorlax_failReport("Validator::writeTestOverviewLog: can't close test overview log file", fileName);
}

inline void Validator::writeTestMarkup() {
    if (testMarkupFileName.empty() || __quorlax_exitCode != 0) return;
    std::string fileName = testMarkupFileName;
    testMarkupFileName.clear();

    const CompactReadLog* log = __quorlax_validatorReadLog();
    if (log == nullptr || log->empty()) return;

    std::FILE* file = __quorlax_openReportFile(fileName);
    if (file == nullptr) __quorlax_failReport("Validator::writeTestMarkup: can't write test markup to", fileName);
    std::fwrite(TEST_MARKUP_HEADER.data(), 1, TEST_MARKUP_HEADER.size(), file);
    // Every byte is written, NUL included; escaping '\' and '!' keeps the
    // unescaped "!c" sequences for the marks alone. Bytes between escapes go
    // out in one write.
    __quorlax_forEachLogged(
        *log,
        [&](size_t, const char* p, size_t n) {
            const char* end = p + n;
            for (;;) {
                const char* q = p;
                while (q < end && *q != '\\' && *q != '!') ++q;
                std::fwrite(p, 1, static_cast<size_t>(q - p), file);
                if (q == end) return;
                putc_unlocked('\\', file);
                putc_unlocked(*q, file);
                p = q + 1;
            }
        },
        [&](size_t, int testCase) {
            std::fprintf(file, "%s%d%s", TEST_CASE_OPEN_TAG.c_str(), testCase, TEST_CASE_CLOSE_TAG.c_str());
        });
    if (!__quorlax_closeReportFile(file))
        __quorlax_failReport("Validator::writeTestMarkup: can't close test markup file", fileName);
}

inline void Validator::writeTestCase() {
    if (testCase <= 0 || __quorlax_exitCode != 0) return;
    int wanted = testCase;
    testCase = -1;

    const CompactReadLog* log = __quorlax_validatorReadLog();
    if (log == nullptr || log->empty()) return;

    // First pass: the entries after the last mark of the wanted case, up to
    // the next mark or the end. Second pass: write them.
    size_t savedBegin = 0, savedEnd = 0, savedCount = 0, currentBegin = 0, currentCount = 0;
    bool inWanted = false;
    __quorlax_forEachLogged(
        *log, [&](size_t, const char*, size_t n) { currentCount += n; },
        [&](size_t i, int testCase) {
            if (inWanted) savedBegin = currentBegin, savedEnd = i, savedCount = currentCount;
            currentBegin = i + 1;
            currentCount = 0;
            inWanted = testCase == wanted;
        });
    if (inWanted) savedBegin = currentBegin, savedEnd = log->size(), savedCount = currentCount;
    if (savedCount == 0) return;

    std::string fileName = testCaseFileName;
    std::FILE* file = __quorlax_openReportFile(fileName.empty() ? "stdout" : fileName);
    if (file == nullptr) __quorlax_failReport("Validator::writeTestCase: can't write test case to", fileName);
    __quorlax_forEachLogged(
        *log,
        [&](size_t i, const char* p, size_t n) {
            size_t from = i > savedBegin ? i : savedBegin, to = i + n < savedEnd ? i + n : savedEnd;
            if (from < to) std::fwrite(p + (from - i), 1, to - from, file);
        },
        [](size_t, int) {});
    if (!__quorlax_closeReportFile(file))
        __quorlax_failReport("Validator::writeTestCase: can't close test case file", fileName);
}

/// The validator's exit work: the three files, each where it was asked for.
inline void __quorlax_writeValidatorFiles() {
    validator.writeTestOverviewLog();
    validator.writeTestMarkup();
    validator.writeTestCase();
}

__QUORLAX_RARE_CODE_END
