/*
 * Turns a path into a list of tests and, for a script, makes each test's files when they are
 * needed. loadTests chooses a reader by what the path is: a folder's tests already have their
 * files, while a script's lines become generator commands with paths in a folder. prepareTest then
 * runs the generator and the reference solution, skipping a step whose stamp under .quorlax still
 * matches. Call loadTests first, prepareTest before a test's files are used, and releaseTests last
 * so that a temporary folder goes away. Misuse is thrown as UsageError, while a generator or
 * reference that fails is reported in the string prepareTest returns.
 */
#include "testset.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "package.h"

namespace workbench {

namespace {

// The regular-file check is needed because a directory can pass X_OK too, where it means search
// permission. stat follows links, so a link to a program counts.
bool isExecutableFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// "tests/gen.txt" gives "tests", "/gen.txt" gives "/" and "gen.txt" gives ".", so a caller can add
// "/" and a name to the result.
std::string dirName(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// What "the program changed" means: another file, or the same file rewritten.
std::string programIdentity(const std::string& path) {
    struct stat st;
    // With no file details to add, the bare path is the identity, which differs from one recorded
    // while the file could be examined.
    if (::stat(path.c_str(), &st) != 0) return path;
    std::ostringstream s;
    // The contents are not read: a rebuild shows through the inode, the size or the modification
    // time. The stamps on disk hold this text, so changing its format makes kept tests stale.
    s << path << ' ' << st.st_dev << ':' << st.st_ino << ' ' << st.st_size << ' ' << st.st_mtim.tv_sec << '.'
      << st.st_mtim.tv_nsec;
    return s.str();
}

// The size test comes first because the subtraction would wrap around for a string shorter than
// the suffix.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The whole listing is read before names are paired, since readdir promises no order and an answer
// may come before its input. "1.in" pairs with "1.ans", and a dotless "1" with "1.a".
TestSet loadFolder(const std::string& path, bool needAnswers) {
    TestSet set;
    set.origin = path;
    DIR* dir = opendir(path.c_str());
    if (!dir) throw UsageError{"cannot read the test folder " + path + ": " + std::strerror(errno)};
    std::set<std::string> names;
    while (struct dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.empty() || name[0] == '.') continue;
        if (isFile(path + "/" + name)) names.insert(name);
    }
    closedir(dir);
    for (const std::string& name : names) {
        Test t;
        if (endsWith(name, ".in")) {
            t.name = name.substr(0, name.size() - 3);
            if (names.count(t.name + ".ans")) t.answer = path + "/" + t.name + ".ans";
            if (needAnswers && t.answer.empty())
                throw UsageError{"test " + t.name + " has no answer: " + path + "/" + t.name + ".ans is missing"};
        } else if (name.find('.') == std::string::npos) {
            t.name = name;
            if (names.count(name + ".a")) t.answer = path + "/" + name + ".a";
            if (needAnswers && t.answer.empty())
                throw UsageError{"test " + name + " has no answer: " + path + "/" + name + ".a is missing"};
        } else {
            // Answer files end up here, as does a name like notes.txt. A dotless regular file is
            // taken as an input whatever it holds.
            continue;
        }
        t.input = path + "/" + name;
        set.tests.push_back(t);
    }
    // The set yields byte order, in which "10" comes before "2".
    std::stable_sort(set.tests.begin(), set.tests.end(),
                     [](const Test& a, const Test& b) { return naturalLess(a.name, b.name); });
    // Equal names are neighbours after the sort, so comparing each with the one before it is
    // enough. Files "3" and "3.in" both give the name "3".
    for (size_t i = 1; i < set.tests.size(); ++i)
        if (set.tests[i].name == set.tests[i - 1].name)
            throw UsageError{"test " + set.tests[i].name + " is there twice, as " + set.tests[i].name + ".in and as " +
                             set.tests[i].name};
    return set;
}

// A problem package's data folder: samples then secret data, groups kept in the names.
TestSet loadPackageData(const std::string& path, bool needAnswers) {
    TestSet set;
    set.origin = path;
    // The order packageDataTests returns is kept; unlike loadFolder, nothing is sorted here.
    for (const PackageDataTest& p : packageDataTests(path)) {
        Test t;
        t.name = p.name;
        t.input = p.input;
        t.answer = p.answer;
        if (needAnswers && t.answer.empty())
            throw UsageError{"test " + t.name + " has no answer: " + path + "/" + t.name + ".ans is missing"};
        set.tests.push_back(t);
    }
    return set;
}

// "> name" at the end of a script line names the test (">name" is accepted too); the
// words before it are the generator's.
std::string takeTestName(std::vector<std::string>& words, const std::string& where) {
    // There must be at least one word, which loadScript ensures by skipping blank lines. "gen 5 >
    // 01" returns "01" and leaves "gen" and "5" in words.
    std::string name;
    if (words.size() >= 2 && words[words.size() - 2] == ">") {
        name = words.back();
        words.resize(words.size() - 2);
    } else if (words.back().size() > 1 && words.back()[0] == '>') {
        name = words.back().substr(1);
        words.pop_back();
    } else {
        throw UsageError{where + "expected a generator command line ending in '> NAME'"};
    }
    if (words.empty()) throw UsageError{where + "no generator before '>'"};
    // The name becomes a file name in the folder of generated tests: a slash would lead out of
    // that folder, and a leading dot could meet its .quorlax subfolder.
    if (name.empty() || name.find('/') != std::string::npos || name[0] == '.' || name.find('>') != std::string::npos)
        throw UsageError{where + "'" + name + "' is not a test name (a file name without '/', not starting with '.')"};
    // In "gen > 1 > 2" the name is "2", and without this check ">" and "1" would go to the
    // generator as arguments.
    if (words.size() > 1 && std::find(words.begin(), words.end(), ">") != words.end())
        throw UsageError{where + "more than one '>'"};
    return name;
}

// NAME.a is the answer of NAME and NAME.making its file while it is made, so no test may
// be named as another's file.
void claimTestName(const std::string& name, std::set<std::string>& seen, const std::string& where) {
    if (!seen.insert(name).second) throw UsageError{where + "test " + name + " is made twice"};
    // Both directions are checked because either test may come first in the script. After "1", the
    // name "1.a" is refused through its stem "1"; after "1.a", the name "1" is refused because "1"
    // plus ".a" was seen.
    for (const char* suffix : {".a", ".making", ".a.making"}) {
        std::string stem = name.size() > std::strlen(suffix) && endsWith(name, suffix)
                               ? name.substr(0, name.size() - std::strlen(suffix))
                               : "";
        std::string clash = !stem.empty() && seen.count(stem) ? stem : seen.count(name + suffix) ? name + suffix : "";
        if (!clash.empty())
            throw UsageError{where + "test names " + clash + " and " + name +
                             " collide: the files of a test are NAME, NAME.a and NAME.making"};
    }
}

// A bare name is looked for beside the script first, then on PATH; a relative path is beside the script.
std::string findGenerator(const std::string& program, const std::string& besides, const std::string& where) {
    std::string found;
    if (program.find('/') == std::string::npos && isExecutableFile(besides + "/" + program))
        found = besides + "/" + program;
    else if (program.find('/') != std::string::npos && program[0] != '/')
        found = isExecutableFile(besides + "/" + program) ? besides + "/" + program : "";
    else
        found = findProgram(program);
    if (found.empty()) throw UsageError{where + "program '" + program + "' not found beside the script nor on PATH"};
    return found;
}

// Where the generated tests are kept: a temporary folder, or the given one, locked for this run.
void placeGeneratedTests(TestSet& set, const std::string& generatedFolder) {
    if (generatedFolder.empty()) {
        set.folder = makeTemporaryFolder("tests");
        // This flag lets releaseTests delete the folder. A folder the user gave is left in place,
        // so a later run can reuse its tests.
        set.temporary = true;
    } else {
        set.folder = generatedFolder;
        std::error_code error;
        std::filesystem::create_directories(set.folder + "/.quorlax", error);
        if (error) throw UsageError{"cannot make the folder " + set.folder + ": " + error.message()};
        // The lock file lives in .quorlax, so that folder has to exist first. Locking before any
        // test is made keeps two runs from replacing each other's files.
        lockFolder(set.folder + "/.quorlax", "--generated " + set.folder);
    }
    std::filesystem::create_directories(set.folder + "/.quorlax");
    // Only the paths are set here; prepareTest makes the files. loadTests clears the answer paths
    // again when there is no reference.
    for (Test& t : set.tests) {
        t.input = set.folder + "/" + t.name;
        t.answer = set.folder + "/" + t.name + ".a";
    }
}

TestSet loadScript(const std::string& path, const std::string& generatedFolder) {
    TestSet set;
    set.generated = true;
    set.origin = path;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw UsageError{"cannot read the test script " + path};
    std::string line;
    int number = 0;
    std::set<std::string> seen;
    std::string besides = dirName(path);
    while (std::getline(in, line)) {
        ++number;
        std::string where = path + ":" + std::to_string(number) + ": ";
        // In a script with CRLF line ends, the carriage return would otherwise become part of the
        // test name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> words;
        try {
            words = splitWords(line);
        } catch (const std::string& why) {
            // splitWords throws a plain string because it knows neither file nor line; both are
            // put in front here.
            throw UsageError{where + why};
        }
        if (words.empty()) continue;
        Test t;
        t.name = takeTestName(words, where);
        claimTestName(t.name, seen, where);
        t.line = number;
        t.generator.program = findGenerator(words[0], besides, where);
        t.generator.args.assign(words.begin() + 1, words.end());
        set.tests.push_back(t);
    }
    // Done after the whole script is read, so a bad line is reported before any folder is made or
    // locked.
    placeGeneratedTests(set, generatedFolder);
    return set;
}

std::string describeFailure(const Outcome& o, const std::string& errPath) {
    std::string why;
    // The kill flags are asked before the signal, since a run stopped for its time would otherwise
    // be described only by the signal that ended it.
    if (!o.started && !o.startError.empty())
        why = o.startError;
    else if (o.wallKilled)
        why = "still running after " + std::to_string(static_cast<int>(o.wallSeconds)) + " s";
    else if (o.cpuKilled)
        why = "over the time limit";
    else if (!o.exited)
        why = "killed by " + signalName(o.signal);
    else
        why = "exit code " + std::to_string(o.code);
    // Only the first line within the first 200 bytes of the error output is added, giving for
    // example "exit code 3: bad n".
    std::string head = readHead(errPath, 200);
    size_t eol = head.find('\n');
    if (eol != std::string::npos) head.resize(eol);
    if (!head.empty()) why += ": " + head;
    return why;
}

}  // namespace

// Walks both names together, comparing digit runs by value and other bytes one by one. Different
// names never compare as equal, which lets loadFolder find duplicates among neighbours.
bool naturalLess(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
            size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
            // Leading zeros are skipped but one digit is kept, so "000" still counts as "0".
            size_t si = i, sj = j;
            while (si + 1 < ei && a[si] == '0') ++si;
            while (sj + 1 < ej && b[sj] == '0') ++sj;
            // Without leading zeros the longer run is the larger number: "2" has one digit and
            // "10" has two. Nothing is converted to an integer, so long runs cannot overflow.
            if (ei - si != ej - sj) return ei - si < ej - sj;
            int c = a.compare(si, ei - si, b, sj, ej - sj);
            if (c != 0) return c < 0;
            // The values are equal, so the run with fewer leading zeros goes first: "1" before
            // "01".
            if (ei - i != ej - j) return ei - i < ej - j;
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
            ++i;
            ++j;
        }
    }
    // One name is used up, so the one with nothing left goes first: "a" before "a1".
    return a.size() - i < b.size() - j;
}

std::string findProgram(const std::string& name) {
    if (name.empty()) return "";
    if (name.find('/') != std::string::npos) return isExecutableFile(name) ? name : "";
    const char* path = std::getenv("PATH");
    // The fallback is for an unset PATH only. A PATH that is set but empty is one empty entry,
    // which means the current directory.
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    for (;;) {
        size_t colon = dirs.find(':', start);
        std::string dir = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        // An empty entry stands for the current directory, so ":/bin" tries "./NAME" before
        // "/bin/NAME".
        if (dir.empty()) dir = ".";
        std::string candidate = dir + "/" + name;
        if (isExecutableFile(candidate)) return candidate;
        if (colon == std::string::npos) return "";
        start = colon + 1;
    }
}

Command resolveCommand(const std::vector<std::string>& words, const std::string& what) {
    if (words.empty() || words[0].empty()) throw UsageError{"no " + what + " given"};
    Command c;
    c.program = findProgram(words[0]);
    if (c.program.empty()) {
        // Only a name with a slash points at one certain file, so only then can the message say
        // that the file is there but not executable.
        if (words[0].find('/') != std::string::npos && isFile(words[0]))
            throw UsageError{what + " '" + words[0] + "' is not executable"};
        throw UsageError{what + " '" + words[0] + "' not found"};
    }
    c.args.assign(words.begin() + 1, words.end());
    return c;
}

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    // Kept apart from word being empty, so that a quoted empty string still counts as a word: gen
    // "" 5 gives three words.
    bool inWord = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else if (c == '\'') {
            size_t end = line.find('\'', i + 1);
            if (end == std::string::npos) throw std::string("a single quote is not closed");
            // Quoted text is added to the current word rather than starting a new one, so a'b c'd
            // is the single word "ab cd".
            word += line.substr(i + 1, end - i - 1);
            i = end;
            inWord = true;
        } else if (c == '"') {
            size_t j = i + 1;
            for (; j < line.size() && line[j] != '"'; ++j) {
                // Inside double quotes a backslash escapes only a quote or another backslash;
                // before any other character it stays in the word.
                if (line[j] == '\\' && j + 1 < line.size() && (line[j + 1] == '"' || line[j + 1] == '\\')) ++j;
                word += line[j];
            }
            if (j >= line.size()) throw std::string("a double quote is not closed");
            i = j;
            inWord = true;
        } else if (c == '\\') {
            if (i + 1 >= line.size()) throw std::string("a backslash ends the line");
            word += line[++i];
            // A "#" inside a word is ordinary text, so "a#b" stays whole.
            inWord = true;
        } else if (c == '#' && !inWord) {
            break;  // a comment, to the end of the line
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

TestSet loadTests(const std::string& path, const std::string& generatedFolder,
                  const std::vector<std::string>& reference, bool needAnswers) {
    if (path.empty()) throw UsageError{"no tests given (--tests)"};
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) throw UsageError{"tests '" + path + "' not found"};
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode))
        throw UsageError{"tests '" + path + "' are neither a folder nor a script (a FIFO or a device?)"};
    TestSet set;
    if (S_ISDIR(st.st_mode)) {
        // Missing answers are not complained about when a reference is given, so the user is told
        // instead that --reference does not go with a folder.
        set = looksLikePackageData(path) ? loadPackageData(path, needAnswers && reference.empty())
                                         : loadFolder(path, needAnswers && reference.empty());
        if (!reference.empty())
            throw UsageError{"--reference makes the answers of a test script, but " + path + " is a folder of tests"};
    } else {
        if (needAnswers && reference.empty())
            throw UsageError{"the tests of the script " + path + " need their answers: give --reference SOLUTION"};
        set = loadScript(path, generatedFolder);
        if (!reference.empty()) {
            set.reference = resolveCommand(reference, "reference solution");
            set.hasReference = true;
        } else {
            for (Test& t : set.tests) t.answer.clear();
        }
    }
    if (set.tests.empty()) {
        // The caller never receives this set, so a temporary folder has to be removed before the
        // throw.
        releaseTests(set);
        throw UsageError{"no tests in " + path};
    }
    return set;
}

std::string prepareTest(const TestSet& set, Test& test, const Limits& referenceLimits) {
    if (!set.generated) return "";
    std::string meta = set.folder + "/.quorlax/" + test.name;
    // The stamp records what the input depends on: the program's identity and its arguments.
    // Ending each argument with a separator keeps "1", "23" apart from "12", "3".
    std::string stamp = programIdentity(test.generator.program) + "\n";
    for (const std::string& a : test.generator.args) stamp += a + '\x1f';
    test.inputStamp = stamp;
    std::string kept;
    // The input is reused only if its stamp can be read, is the same, and the file is still there.
    if (!(readFile(meta + ".in.stamp", kept) && kept == stamp && isFile(test.input))) {
        std::string temporary = test.input + ".making";
        // Removed by a stop (Ctrl-C) while the generator runs.
        registerScratch(temporary);
        Limits limits;
        limits.wallSeconds = 60;
        // A generator that writes without end is stopped as a solution would be.
        limits.fileBytes = referenceLimits.fileBytes;
        Outcome o = runWithFiles(test.generator, "", temporary, meta + ".generator.err", limits);
        if (!o.started || !o.exited || o.code != 0) {
            ::unlink(temporary.c_str());
            unregisterScratch(temporary);
            ::unlink((meta + ".in.stamp").c_str());
            test.failedStep = "generator";
            return "generator (" + set.origin + ":" + std::to_string(test.line) +
                   ") failed: " + describeFailure(o, meta + ".generator.err");
        }
        // The output gets its final name only once it is complete. The stamp is written after
        // that, so a run stopped in between does not leave a new stamp beside an old input.
        bool moved = ::rename(temporary.c_str(), test.input.c_str()) == 0;
        unregisterScratch(temporary);
        if (!moved || !writeFile(meta + ".in.stamp", stamp)) return "cannot keep the generated test in " + test.input;
        test.madeInput = true;
    }
    if (!set.hasReference) return "";
    // It starts with the input's stamp, so a changed generator or argument makes the answer stale
    // as well as a changed reference does.
    std::string answerStamp = stamp + "\nreference " + programIdentity(set.reference.program) + "\n";
    for (const std::string& a : set.reference.args) answerStamp += a + '\x1f';
    bool hadStamp = readFile(meta + ".ans.stamp", kept);
    // The stamp says how the input was made, not what is in it, so an input made just now needs a
    // new answer even if the stamps agree.
    if (!test.madeInput && hadStamp && kept == answerStamp && isFile(test.answer)) return "";
    // The same input and an answer made by another reference (or the same one rebuilt).
    test.referenceChanged = !test.madeInput && hadStamp && kept != answerStamp;
    std::string temporary = test.answer + ".making";
    registerScratch(temporary);
    Outcome o = runWithFiles(set.reference, test.input, temporary, meta + ".reference.err", referenceLimits);
    // A reference that ended normally can still have used more than its limits, so the measured
    // time and memory are compared too. A CPU or memory limit of zero is not compared here.
    bool limitHit = o.cpuKilled || o.wallKilled ||
                    (referenceLimits.cpuSeconds > 0 && o.cpuSeconds > referenceLimits.cpuSeconds) ||
                    (referenceLimits.memoryBytes > 0 && o.peakBytes > referenceLimits.memoryBytes);
    if (!o.started || !o.exited || o.code != 0 || limitHit) {
        ::unlink(temporary.c_str());
        unregisterScratch(temporary);
        ::unlink((meta + ".ans.stamp").c_str());
        test.failedStep = "reference";
        // A run that went over but exited with 0 gets its own text, because describeFailure could
        // report it as "exit code 0".
        std::string why =
            limitHit && o.exited && o.code == 0 ? "over its limits" : describeFailure(o, meta + ".reference.err");
        return "reference solution failed on this test: " + why;
    }
    bool moved = ::rename(temporary.c_str(), test.answer.c_str()) == 0;
    unregisterScratch(temporary);
    if (!moved || !writeFile(meta + ".ans.stamp", answerStamp)) return "cannot keep the answer in " + test.answer;
    test.madeAnswer = true;
    return "";
}

void releaseTests(TestSet& set) {
    // The folder is unregistered only after its removal, so a stop during the removal still finds
    // it registered. Removal errors are ignored.
    if (set.temporary && !set.folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(set.folder, ignored);
        unregisterScratch(set.folder);
    }
}

// Returns true only if the end of the file was reached. After a read error, content may hold the
// part read so far.
bool readFile(const std::string& path, std::string& content) {
    int fd = openForReading(path);
    if (fd < 0) return false;
    content.clear();
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            return n == 0;
        }
        content.append(buffer, static_cast<size_t>(n));
    }
}

bool writeFile(const std::string& path, const std::string& content) {
    int fd = openForWriting(path);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < content.size()) {
        // write may take fewer bytes than asked, so the loop goes on from what was done.
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // Some file systems report a failed write only at close, so its result counts.
    return ::close(fd) == 0;
}

std::string readHead(const std::string& path, size_t limit) {
    int fd = openForReading(path);
    if (fd < 0) return "";
    std::string s(limit, '\0');
    ssize_t n = ::read(fd, &s[0], limit);
    ::close(fd);
    s.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return s;
}

void lockFolder(const std::string& dir, const std::string& option) {
    std::string path = dir + "/.quorlax-lock";
    // A flock is shared by every copy of the descriptor. O_CLOEXEC keeps it out of the programs
    // started later, which could otherwise hold the lock after the workbench has ended.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) throw UsageError{"cannot lock " + path + ": " + std::strerror(errno)};
    // LOCK_NB makes a held lock fail at once instead of waiting. A second call for the same folder
    // in this process fails as well, because it opens the file anew.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        throw UsageError{"another quorlax run is using " + option + "; wait for it to end or give another folder"};
    }
    // Kept open: the lock lasts as long as this process, and goes with it however it ends.
}

std::string makeTemporaryFolder(const std::string& what) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/quorlax-" + what + "-XXXXXX";
    // mkdtemp writes the chosen name over the six X characters, so it needs a writable buffer
    // ending in a zero byte.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        throw UsageError{"cannot make a temporary folder: " + std::string(std::strerror(errno))};
    std::string dir = buffer.data();
    // Registered as scratch until releaseTests removes the folder and unregisters it.
    registerScratch(dir);
    return dir;
}

}  // namespace workbench
