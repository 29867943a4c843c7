// Pattern-checked token and line reads on one stream.
//
//   pattern_read_ops stdin <op>...        validator: inf on stdin, strict; ends with readEof
//   pattern_read_ops inf|ouf|ans <op>...  checker on the files in, out, ans; ends with "ok done"
//
// Ops, each followed by its arguments (a pattern text and an item name):
//   word|token|wordTo|tokenTo|string|line|stringTo|lineTo <pattern> <name>
//     with a pattern object; add ":text" to pass the pattern text instead, or
//     ":cstring" (word, token, wordTo, tokenTo) to pass the text and the name as C strings.
//   batch <index>    sets batchIndex, as a running batch read would
// Every item read is printed in brackets on its own line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "quorlax.h"

int main(int argc, char* argv[]) {
    if (argc < 2) return 100;
    std::string where = argv[1];
    InStream* stream = &inf;
    if (where == "stdin") {
        registerValidation();
    } else {
        char in[] = "in", out[] = "out", answer[] = "ans";
        char* line[] = {argv[0], in, out, answer, nullptr};
        registerQuorlaxCmd(4, line);
        stream = where == "ouf" ? &ouf : where == "ans" ? &ans : &inf;
    }
    for (int i = 2; i < argc;) {
        std::string op = argv[i++];
        if (op == "batch") {
            if (i >= argc) return 100;
            stream->batchIndex = std::atoi(argv[i++]);
            continue;
        }
        if (i + 1 >= argc) return 100;
        std::string text = argv[i++], name = argv[i++];
        bool byText = false, byCString = false;
        size_t colon = op.find(':');
        if (colon != std::string::npos) {
            byText = op.substr(colon) == ":text";
            byCString = op.substr(colon) == ":cstring";
            op.erase(colon);
        }
        std::string got;
        InStream& s = *stream;
        if (byCString) {
            if (op == "word")
                got = s.readWord(text.c_str(), name.c_str());
            else if (op == "token")
                got = s.readToken(text.c_str(), name.c_str());
            else if (op == "wordTo")
                s.readWordTo(got, text.c_str(), name.c_str());
            else if (op == "tokenTo")
                s.readTokenTo(got, text.c_str(), name.c_str());
            else
                return 100;
        } else if (byText) {
            if (op == "word")
                got = s.readWord(text, name);
            else if (op == "token")
                got = s.readToken(text, name);
            else if (op == "wordTo")
                s.readWordTo(got, text, name);
            else if (op == "tokenTo")
                s.readTokenTo(got, text, name);
            else if (op == "string")
                got = s.readString(text, name);
            else if (op == "line")
                got = s.readLine(text, name);
            else if (op == "stringTo")
                s.readStringTo(got, text, name);
            else if (op == "lineTo")
                s.readLineTo(got, text, name);
            else
                return 100;
        } else {
            pattern p(text);
            if (op == "word")
                got = s.readWord(p, name);
            else if (op == "token")
                got = s.readToken(p, name);
            else if (op == "wordTo")
                s.readWordTo(got, p, name);
            else if (op == "tokenTo")
                s.readTokenTo(got, p, name);
            else if (op == "string")
                got = s.readString(p, name);
            else if (op == "line")
                got = s.readLine(p, name);
            else if (op == "stringTo")
                s.readStringTo(got, p, name);
            else if (op == "lineTo")
                s.readLineTo(got, p, name);
            else
                return 100;
        }
        std::printf("[%s]\n", got.c_str());
    }
    std::fflush(stdout);
    if (where == "stdin")
        inf.readEof();
    else
        quitf(ResultOk, "done");
    return 0;
}
