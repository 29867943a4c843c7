// The workbench between an interactor and a solution: copies each direction on and
// writes every line that passes to a transcript, in order, in fixed memory.
#pragma once

#include <string>
#include <vector>

#include "process.h"

namespace workbench {

enum class TranscriptFormat {
    Marked,  // "> " before what the interactor sent, "< " before what the solution sent
    Icpc,    // "<" before what the interactor (the judge) sent, ">" before the submission's
};

class Relay : public PollClient {
public:
    enum Program { Solution = 0, Interactor = 1 };
    // Reads fromSolution into toInteractor and fromInteractor into toSolution, taking the
    // four ends. The transcript is written to path, cut at limitBytes with a last line
    // that says so. pass > 1 appends to it after a line "---" (the ICPC-style form).
    Relay(int fromSolution, int toInteractor, int fromInteractor, int toSolution, const std::string& path,
          TranscriptFormat format, long long limitBytes, int pass);
    ~Relay() override;
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    // The program has been seen to end. Until then the relay keeps the other program's
    // view of it unchanged: the end of its input, or a failed write, comes only afterwards.
    void ended(Program program);
    // Writes what is left of unfinished lines; empty, or why the transcript could not be written.
    std::string finish();

    void addFds(std::vector<struct pollfd>& fds) override;
    void handle(const std::vector<struct pollfd>& fds, size_t first) override;

    // A line longer than this is written in pieces, its mark only before the first.
    static constexpr size_t kBlock = 65536;

private:
    struct Direction {
        int from = -1, to = -1;
        std::string mark;
        std::string pending;   // read but not yet passed on
        std::string line;      // the unwritten part of the current line
        bool midLine = false;  // part of the current line is in the transcript already
        bool sourceEnded = false, sinkEnded = false;
        bool broken = false;  // the reader is gone: what comes is dropped
        int readAt = -1, writeAt = -1;
    };
    void record(Direction& d, const char* data, size_t n);
    void writePiece(Direction& d, bool endOfLine);
    void put(const std::string& text);
    void flush();
    void closeIfDone(Direction& d);

    Direction dirs_[2];
    Direction* holder_ = nullptr;  // the direction whose line the transcript is in the middle of
    int file_ = -1;
    std::string path_, out_, error_;
    long long limit_ = 0, written_ = 0;
    bool cut_ = false;
};

}  // namespace workbench
