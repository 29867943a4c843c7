#include "package_build.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>

#include "testset.h"

namespace fs = std::filesystem;

namespace workbench {

namespace {

struct Sources {
    std::vector<std::string> relative;  // sorted
    std::vector<std::string> origin;    // where each file is, in the same order
    std::vector<bool> own;              // the program's, not the include folder's
    std::string base;                   // the folder the tools see them in
    bool staged = false;                // base is the copy in {dir}/src
};

// Files in a folder and below, hidden ones left out, by their path under it.
std::vector<std::string> filesUnder(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code error;
    for (fs::recursive_directory_iterator it(dir, fs::directory_options::follow_directory_symlink, error), end;
         !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (!name.empty() && name[0] == '.') {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) out.push_back(fs::relative(it->path(), dir).string());
    }
    return out;
}

// The program's files, and those of the package's include folder for its language. Those
// must sit beside the program's own, so such a program is built from a copy.
Sources sourcesOf(const PackageProgram& p) {
    Sources s;
    std::string home = p.absolute;
    if (!p.folder) {
        size_t slash = p.absolute.rfind('/');
        home = p.absolute.substr(0, slash);
        s.relative.push_back(p.absolute.substr(slash + 1));
    } else {
        s.relative = filesUnder(home);
    }
    struct File {
        std::string relative, origin;
        bool own;
        bool operator<(const File& o) const { return relative < o.relative; }
    };
    std::vector<File> files;
    for (const std::string& f : s.relative) files.push_back({f, home + "/" + f, true});
    if (!p.includeFolder.empty())
        for (const std::string& f : filesUnder(p.includeFolder))
            if (std::find(s.relative.begin(), s.relative.end(), f) == s.relative.end())
                files.push_back({f, p.includeFolder + "/" + f, false});
    std::sort(files.begin(), files.end());
    s.staged = files.size() > s.relative.size();
    s.base = s.staged ? "{dir}/src" : home;
    s.relative.clear();
    for (const File& f : files) {
        s.relative.push_back(f.relative);
        s.origin.push_back(f.origin);
        s.own.push_back(f.own);
    }
    return s;
}

// Where a file the tools will see (under base) is now.
std::string originOf(const Sources& s, const std::string& path) {
    for (size_t i = 0; i < s.relative.size(); ++i)
        if (path == s.base + "/" + s.relative[i]) return s.origin[i];
    return path;
}

bool isOwn(const Sources& s, const std::string& path) {
    for (size_t i = 0; i < s.relative.size(); ++i)
        if (path == s.base + "/" + s.relative[i]) return s.own[i];
    return true;
}

std::string extension(const std::string& f) {
    size_t dot = f.rfind('.');
    return dot == std::string::npos || f.find('/', dot) != std::string::npos ? "" : f.substr(dot);
}

std::vector<std::string> withExtensions(const Sources& s, std::initializer_list<const char*> exts) {
    std::vector<std::string> out;
    for (const std::string& f : s.relative)
        for (const char* e : exts)
            if (extension(f) == e) out.push_back(s.base + "/" + f);
    return out;
}

unsigned long long fnv(unsigned long long h, const std::string& data) {
    for (unsigned char c : data) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string hex(unsigned long long v) {
    char buffer[20];
    std::snprintf(buffer, sizeof buffer, "%016llx", v);
    return buffer;
}

std::string firstLines(const std::string& path, size_t lines) {
    std::string head = readHead(path, 4000);
    size_t at = 0;
    for (size_t i = 0; i < lines && at != std::string::npos; ++i) {
        at = head.find('\n', at);
        if (at != std::string::npos) ++at;
    }
    if (at != std::string::npos) head.resize(at);
    while (!head.empty() && head.back() == '\n') head.pop_back();
    return head;
}

// The file the runtime starts: the entry point, else a conventional name, else the only one.
std::string entryFile(const PackageProgram& p, const Sources& s, const std::vector<std::string>& all,
                      const char* conventional) {
    std::vector<std::string> files;  // an included file never starts a program
    for (const std::string& f : all)
        if (isOwn(s, f)) files.push_back(f);
    if (files.empty()) return "";
    if (!p.entrypoint.empty())
        for (const std::string& f : files)
            if (f.size() >= p.entrypoint.size() &&
                f.compare(f.size() - p.entrypoint.size(), p.entrypoint.size(), p.entrypoint) == 0)
                return f;
    if (!p.folder) {
        std::string own = s.base + p.absolute.substr(p.absolute.rfind('/'));
        return std::find(files.begin(), files.end(), own) != files.end() ? own : files[0];
    }
    for (const std::string& f : files)
        if (f.substr(f.rfind('/') + 1) == conventional) return f;
    if (files.size() == 1) return files[0];
    // A folder's file named as the folder, else the only one at its top (the others are
    // modules in subfolders), else the one file that runs as a script.
    std::vector<std::string> top;
    for (const std::string& f : files) {
        std::string file = f.substr(f.rfind('/') + 1);
        if (file.substr(0, file.rfind('.')) == p.name) return f;
        if (f.find('/', s.base.size() + 1) == std::string::npos) top.push_back(f);
    }
    if (top.size() == 1) return top[0];
    std::vector<std::string> scripts;
    for (const std::string& f : files) {
        std::string text;
        readFile(originOf(s, f), text);
        if (text.find("__main__") != std::string::npos || text.rfind("#!", 0) == 0) scripts.push_back(f);
    }
    return scripts.size() == 1 ? scripts[0] : "";
}

// The class holding main: the entry point, else the one file declaring main, else Main.
std::string javaMainClass(const PackageProgram& p, const Sources& s, const std::vector<std::string>& files) {
    if (!p.entrypoint.empty()) return p.entrypoint;
    std::vector<std::string> withMain;
    for (const std::string& f : files) {
        std::string text;
        readFile(originOf(s, f), text);
        if (text.find("static void main") != std::string::npos) withMain.push_back(f);
    }
    if (withMain.size() != 1) return "Main";
    std::string file = withMain[0].substr(withMain[0].rfind('/') + 1);
    return file.substr(0, file.rfind('.'));
}

struct Step {
    std::vector<std::string> words;  // words[0] looked up on PATH
};

struct Recipe {
    std::vector<std::string> tools;  // must all be found
    std::vector<Step> steps;
    std::vector<std::string> run;    // "{dir}" stands for the build folder
    std::string error;               // the program cannot be built this way
    bool copySources = false;        // the program runs from a copy of its sources in {dir}/src
    std::vector<std::string> probe;  // a run of the runtime that does nothing, to see that it works
};

// One compiler call: the tool, its words before and after the files; the program is {dir}/program.
void compileStep(Recipe& r, const char* tool, const std::vector<std::string>& pre,
                 const std::vector<std::string>& files, const std::vector<std::string>& post) {
    r.tools.push_back(tool);
    Step step{{tool}};
    step.words.insert(step.words.end(), pre.begin(), pre.end());
    step.words.insert(step.words.end(), files.begin(), files.end());
    step.words.insert(step.words.end(), post.begin(), post.end());
    r.steps.push_back(step);
    r.run = {"{dir}/program"};
}

// gfortran needs a module compiled before the files that use it.
std::vector<std::string> fortranInOrder(const Sources& s) {
    std::vector<std::string> files = withExtensions(s, {".f90", ".f", ".for"});
    auto definesModule = [&](const std::string& f) {
        std::string text;
        readFile(originOf(s, f), text);
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            size_t at = line.find_first_not_of(" \t");
            if (at == std::string::npos) continue;
            std::string word = line.substr(at, 7);
            std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
            std::string rest = line.substr(at);
            std::transform(rest.begin(), rest.end(), rest.begin(), [](unsigned char c) { return std::tolower(c); });
            if (word == "module " && rest.rfind("module procedure", 0) != 0) return true;
        }
        return false;
    };
    std::stable_partition(files.begin(), files.end(), definesModule);
    return files;
}

// Languages compiled to a native program; false when the language is none of them.
bool nativeRecipe(const PackageProgram& p, const Sources& s, Recipe& r) {
    const std::string& lang = p.language;
    const std::string out = "{dir}/program";
    if (lang == "c") {
        compileStep(r, "gcc", {"-O2", "-std=gnu17", "-pipe"}, withExtensions(s, {".c"}), {"-lm", "-o", out});
    } else if (lang == "cpp") {
        compileStep(r, "g++", {"-O2", "-std=gnu++20", "-pipe"},
                    withExtensions(s, {".cc", ".cpp", ".cxx", ".c++", ".C"}), {"-o", out});
    } else if (lang == "rust") {
        std::string entry = entryFile(p, s, withExtensions(s, {".rs"}), "main.rs");
        compileStep(r, "rustc", {"-O", "--edition", "2021", "-o", out}, {entry}, {});
    } else if (lang == "go") {
        compileStep(r, "go", {"build", "-o", out}, withExtensions(s, {".go"}), {});
    } else if (lang == "haskell") {
        compileStep(r, "ghc", {"-O2", "-outputdir", "{dir}/objects", "-o", out}, withExtensions(s, {".hs"}), {});
    } else if (lang == "pascal") {
        std::string entry = entryFile(p, s, withExtensions(s, {".pas"}), "main.pas");
        compileStep(r, "fpc", {"-O2", "-FU{dir}", "-o" + out}, {entry}, {});
    } else if (lang == "fortran") {
        compileStep(r, "gfortran", {"-O2", "-J", "{dir}", "-o", out}, fortranInOrder(s), {});
    } else if (lang == "ada") {
        // A body with an .ads declaration beside it is a package; the main procedure has none.
        std::vector<std::string> mains;
        for (const std::string& body : withExtensions(s, {".adb"}))
            if (!fs::exists(originOf(s, body.substr(0, body.size() - 4) + ".ads"))) mains.push_back(body);
        std::string entry = entryFile(p, s, mains, "main.adb");
        compileStep(r, "gnatmake", {"-q", "-O2", "-D", "{dir}/objects", "-o", out}, {entry}, {});
        r.steps.insert(r.steps.begin(), Step{{"mkdir", "-p", "{dir}/objects"}});
        r.tools.push_back("mkdir");
    } else if (lang == "cobol") {
        compileStep(r, "cobc", {"-x", "-O2", "-o", out}, withExtensions(s, {".cob", ".cbl"}), {});
    } else {
        return false;
    }
    return true;
}

// Java and Kotlin run on the JVM, with its stack and heap set from the memory limit.
bool jvmRecipe(const PackageProgram& p, const Sources& s, double memoryMb, Recipe& r) {
    std::string m = std::to_string(static_cast<long long>(memoryMb)) + "m";
    if (p.language == "java") {
        std::vector<std::string> files = withExtensions(s, {".java"});
        r.tools = {"javac", "java"};
        Step step{{"javac", "-encoding", "UTF-8", "-d", "{dir}/classes"}};
        step.words.insert(step.words.end(), files.begin(), files.end());
        r.steps.push_back(step);
        r.run = {"java", "-Xss" + m, "-Xmx" + m, "-cp", "{dir}/classes", javaMainClass(p, s, files)};
    } else if (p.language == "kotlin") {
        std::vector<std::string> files = withExtensions(s, {".kt"});
        r.tools = {"kotlinc", "java"};
        Step step{{"kotlinc"}};
        step.words.insert(step.words.end(), files.begin(), files.end());
        step.words.insert(step.words.end(), {"-include-runtime", "-d", "{dir}/program.jar"});
        r.steps.push_back(step);
        r.run = {"java", "-Xss" + m, "-Xmx" + m, "-jar", "{dir}/program.jar"};
    } else {
        return false;
    }
    return true;
}

// Languages run by an interpreter from a copy of the sources; false when the language is none of them.
bool interpretedRecipe(const PackageProgram& p, const Sources& s, Recipe& r) {
    struct Interpreted {
        const char* code;
        const char* tool;
        std::vector<const char*> exts;
        const char* conventional;
        std::vector<std::string> probe;
    };
    static const Interpreted kinds[] = {{"python3", "python3", {".py", ".py3"}, "main.py", {"-c", "pass"}},
                                        {"python2", "python2", {".py"}, "main.py", {"-c", "pass"}},
                                        {"javascript", "node", {".js"}, "main.js", {"-e", "0"}},
                                        {"bash", "bash", {".sh"}, "main.sh", {"-c", ":"}},
                                        {"ruby", "ruby", {".rb"}, "main.rb", {"-e", "0"}},
                                        {"perl", "perl", {".pl", ".pm"}, "main.pl", {"-e", "0"}}};
    for (const Interpreted& k : kinds) {
        if (p.language != k.code) continue;
        std::vector<std::string> files;
        for (const char* e : k.exts)
            for (const std::string& f : withExtensions(s, {e})) files.push_back(f);
        std::string entry = entryFile(p, s, files, k.conventional);
        if (entry.empty()) r.error = "cannot tell which file starts the program (give an entrypoint)";
        r.tools = {k.tool};
        r.probe = {k.tool};
        r.probe.insert(r.probe.end(), k.probe.begin(), k.probe.end());
        r.run = {k.tool};
        if (p.language == "python3" || p.language == "python2")
            r.run.push_back("-B");  // no bytecode files in the package
        r.run.push_back("{dir}/src/" + entry.substr(std::min(entry.size(), s.base.size() + 1)));
        r.copySources = true;
        return true;
    }
    return false;
}

Recipe recipeFor(const PackageProgram& p, const Sources& s, double memoryMb) {
    Recipe r;
    r.copySources = s.staged;
    if (nativeRecipe(p, s, r) || jvmRecipe(p, s, memoryMb, r) || interpretedRecipe(p, s, r)) return r;
    if (p.language == "script") {
        r.tools = {"sh"};
        r.copySources = true;
        if (fs::exists(p.absolute + "/build"))
            r.steps.push_back(Step{{"sh", "-c", "cd \"$1\" && exec ./build", "sh", "{dir}/src"}});
        // Run scripts start their program as ./NAME: they run in their folder, as they were built.
        r.run = {"sh", "-c", "cd \"${0%/*}\" && exec ./run \"$@\"", "{dir}/src/run"};
    } else {
        r.error = p.language.empty() ? "no known language" : "language " + p.language + " cannot be built here";
    }
    return r;
}

std::string substituted(std::string word, const std::string& dir) {
    for (size_t at = word.find("{dir}"); at != std::string::npos; at = word.find("{dir}", at + dir.size()))
        word.replace(at, 5, dir);
    return word;
}

Command commandOf(const std::vector<std::string>& words, const std::string& dir) {
    Command c;
    c.program = substituted(words[0], dir);
    if (c.program.find('/') == std::string::npos) c.program = findProgram(c.program);
    for (size_t i = 1; i < words.size(); ++i) c.args.push_back(substituted(words[i], dir));
    return c;
}

std::string shellQuoted(const std::string& word) {
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// A version manager's shim may stand on PATH for a runtime it does not have; one run that
// does nothing tells, once per runtime.
bool runtimeWorks(const std::vector<std::string>& probe) {
    static std::mutex lock;
    static std::map<std::vector<std::string>, bool> known;
    std::lock_guard<std::mutex> hold(lock);
    auto it = known.find(probe);
    if (it != known.end()) return it->second;
    Limits limits;
    limits.wallSeconds = 60;
    Outcome o = runWithFiles(commandOf(probe, ""), "", "/dev/null", "/dev/null", limits);
    return known[probe] = o.started && o.exited && o.code == 0;
}

// The cache key: the language, every step and run word, and every source file with its content.
std::string cacheKey(const PackageProgram& program, const Recipe& recipe, const Sources& sources) {
    unsigned long long h = 1469598103934665603ull;
    // The layout of a build folder is part of the key: a new layout never reads an old one.
    h = fnv(h, std::string("layout 3\0", 9) + program.language + '\0' + program.entrypoint + '\0');
    for (const Step& s : recipe.steps)
        for (const std::string& w : s.words)
            h = fnv(h, (w.rfind(sources.base, 0) == 0 ? w.substr(sources.base.size()) : w) + '\0');
    for (const std::string& w : recipe.run)
        h = fnv(h, (w.rfind(sources.base, 0) == 0 ? w.substr(sources.base.size()) : w) + '\x01');
    for (size_t i = 0; i < sources.relative.size(); ++i) {
        std::string content;
        readFile(sources.origin[i], content);
        h = fnv(fnv(h, sources.relative[i] + '\0'), content + '\x02');
    }
    return hex(h);
}

void copySources(const Sources& sources, const std::string& partial) {
    std::error_code error;
    for (size_t i = 0; i < sources.relative.size(); ++i) {
        std::string to = partial + "/src/" + sources.relative[i];
        fs::create_directories(fs::path(to).parent_path(), error);
        fs::copy_file(sources.origin[i], to, error);
    }
    for (const char* script : {"/src/run", "/src/build"})
        if (fs::exists(partial + script))
            fs::permissions(partial + script, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                            fs::perm_options::add, error);
}

// Runs the build steps in the folder; on a failure the log holds what the tool said.
bool runSteps(const Recipe& recipe, const std::string& partial, const std::string& log) {
    for (const Step& s : recipe.steps) {
        Command c = commandOf(s.words, partial);
        Limits limits;
        limits.wallSeconds = 300;
        Outcome o = runWithFiles(c, "", log + ".out", log, limits);
        if (!o.started || !o.exited || o.code != 0) {
            std::string text;
            readFile(log, text);
            std::string more;
            readFile(log + ".out", more);
            if (!o.started) text = o.startError + "\n" + text;
            writeFile(log, text + more);
            return false;
        }
    }
    return true;
}

// The compiler saw the copy in the build folder; its messages name the files without it.
void unstagedNames(const std::string& log, const std::string& stage) {
    std::string text;
    readFile(log, text);
    for (size_t at = text.find(stage); at != std::string::npos; at = text.find(stage, at)) text.erase(at, stage.size());
    writeFile(log, text);
}

// A runtime's words live in a launcher, so every program is one executable that the
// judges' calls can put their own arguments after.
bool writeLauncher(const Recipe& recipe, const std::string& partial, const std::string& dir) {
    Command c = commandOf(recipe.run, dir);
    // Paths in the build folder are named from the launcher's own place, so a copy of the
    // folder runs where it is (a submission run as another user runs from one).
    auto word = [&](const std::string& w) {
        return w.rfind(dir + "/", 0) == 0 ? "\"${0%/*}\"" + shellQuoted(w.substr(dir.size())) : shellQuoted(w);
    };
    std::string script = "#!/bin/sh\nexec " + word(c.program);
    for (const std::string& a : c.args) script += " " + word(a);
    bool ok = writeFile(partial + "/launch", script + " \"$@\"\n");
    std::error_code error;
    fs::permissions(partial + "/launch", fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add, error);
    return ok;
}

}  // namespace

BuiltProgram buildProgram(const PackageProgram& program, const BuildOptions& options) {
    BuiltProgram b;
    Sources sources = sourcesOf(program);
    Recipe recipe = recipeFor(program, sources, options.memoryMb);
    if (!recipe.error.empty()) {
        b.message = recipe.error;
        b.missingTool = program.language.empty() ? false : recipe.tools.empty();
        return b;
    }
    for (const std::string& tool : recipe.tools)
        if (findProgram(tool).empty()) {
            b.missingTool = true;
            b.message = "'" + tool + "' is not on this machine";
            return b;
        }
    if (!recipe.probe.empty() && !runtimeWorks(recipe.probe)) {
        b.missingTool = true;
        b.message = "'" + recipe.probe[0] + "' does not run on this machine";
        return b;
    }
    std::string dir = options.cacheFolder + "/" + cacheKey(program, recipe, sources);
    std::string log = dir + "/build.log";
    auto finish = [&](bool ok) {
        b.ok = ok;
        if (ok) b.command.program = recipe.run.size() > 1 ? dir + "/launch" : commandOf(recipe.run, dir).program;
        if (!ok) b.message = firstLines(log, 8);
        return b;
    };
    if (fs::exists(dir + "/ok") || fs::exists(dir + "/failed")) {
        b.cached = true;
        return finish(fs::exists(dir + "/ok"));
    }
    std::error_code error;
    std::string partial = dir + ".partial-" + std::to_string(::getpid()) + "-" +
                          std::to_string(std::hash<std::string>()(program.absolute));
    fs::remove_all(partial, error);
    fs::create_directories(partial, error);
    if (error) {
        b.message = "cannot make the build folder " + partial + ": " + error.message();
        return b;
    }
    if (recipe.copySources) copySources(sources, partial);
    std::string partialLog = partial + "/build.log";
    bool ok = runSteps(recipe, partial, partialLog);
    if (!ok && sources.staged) unstagedNames(partialLog, partial + "/src/");
    if (ok && program.language == "script" && !fs::exists(partial + "/src/run")) {
        writeFile(partialLog, "the folder has a build script but no run script\n");
        ok = false;
    }
    if (ok && recipe.run.size() > 1) ok = writeLauncher(recipe, partial, dir);
    writeFile(partial + (ok ? "/ok" : "/failed"), "");
    // The script folder's run paths name the final folder, so move it there first.
    fs::rename(partial, dir, error);
    if (error) fs::remove_all(partial, error);  // another build of the same program won
    return finish(fs::exists(dir + "/ok"));
}

}  // namespace workbench
