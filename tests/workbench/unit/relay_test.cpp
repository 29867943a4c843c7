// The relay between a solution and an interactor: what passes is written to the
// transcript in fixed memory, a long line in pieces, and the transcript is bounded.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "relay.h"

namespace {

using workbench::Relay;
using workbench::TranscriptFormat;

// An unset or empty TMPDIR falls back to /tmp.
std::string scratchPath() {
    const char* base = std::getenv("TMPDIR");
    std::string path = std::string(base && *base ? base : "/tmp") + "/quorlax-relay-test-XXXXXX";
    // mkstemp fills in the X's inside the string and creates the file, so the name is taken; only
    // the name is needed, hence the close.
    int fd = mkstemp(&path[0]);
    if (fd >= 0) close(fd);
    return path;
}

// Runs a relay until both programs' output (written up front, then closed) has passed,
// and returns the transcript.
std::string relayed(const std::string& fromSolution, const std::string& fromInteractor, TranscriptFormat format,
                    long long limit) {
    int solutionOut[2], interactorIn[2], interactorOut[2], solutionIn[2];
    for (int* p : {solutionOut, interactorIn, interactorOut, solutionIn}) EXPECT_EQ(pipe2(p, O_CLOEXEC), 0);
    // The reading ends must not block: the sink loop below reads until read gives no more, and on
    // a blocking pipe that last read would hang the test.
    for (int fd : {interactorIn[0], solutionIn[0]}) fcntl(fd, F_SETFL, O_NONBLOCK);
    std::string path = scratchPath();
    // The relay lives in this inner block, so it is destroyed before the transcript is read back.
    std::string transcript;
    {
        Relay relay(solutionOut[0], interactorIn[1], interactorOut[0], solutionIn[1], path, format, limit, 1);
        // Both programs are reported as ended before a byte is written, so the relay has to pass
        // on what still comes through the pipes after that.
        relay.ended(Relay::Solution);
        relay.ended(Relay::Interactor);
        size_t sent[2] = {0, 0};
        const std::string* data[2] = {&fromSolution, &fromInteractor};
        int writers[2] = {solutionOut[1], interactorOut[1]};
        // One thread plays both programs and also drives the relay. A blocking write to a full
        // pipe would wait for a reader that only runs further down in the same round.
        for (int w : writers) fcntl(w, F_SETFL, O_NONBLOCK);
        // The bound ends the test if the relay never runs out of descriptors; a normal run leaves
        // at the break.
        for (int round = 0; round < 100000; ++round) {
            for (int i = 0; i < 2; ++i) {
                if (writers[i] < 0) continue;
                if (sent[i] < data[i]->size()) {
                    ssize_t n = write(writers[i], data[i]->data() + sent[i], data[i]->size() - sent[i]);
                    if (n > 0) sent[i] += static_cast<size_t>(n);
                }
                // Closing once all is sent gives the relay its end of file. Empty data is closed
                // in the first round without a write.
                if (sent[i] == data[i]->size()) {
                    close(writers[i]);
                    writers[i] = -1;
                }
            }
            char sink[65536];
            for (int r : {interactorIn[0], solutionIn[0]})
                while (read(r, sink, sizeof sink) > 0) {
                }
            std::vector<struct pollfd> fds;
            relay.addFds(fds);
            if (fds.empty()) break;
            poll(fds.data(), fds.size(), 10);
            relay.handle(fds, 0);
        }
        EXPECT_EQ(relay.finish(), "");
    }
    close(interactorIn[0]);
    close(solutionIn[0]);
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    unlink(path.c_str());
    return content.str();
}

TEST(Relay, MarksEachDirection) {
    EXPECT_EQ(relayed("", "5\n", TranscriptFormat::Marked, 1 << 20), "> 5\n");
    EXPECT_EQ(relayed("? 3\n", "", TranscriptFormat::Icpc, 1 << 20), ">? 3\n");
    EXPECT_EQ(relayed("", "5\n", TranscriptFormat::Icpc, 1 << 20), "<5\n");
    EXPECT_EQ(relayed("no line feed", "", TranscriptFormat::Marked, 1 << 20), "< no line feed\n");
}

TEST(Relay, LongLineInPiecesWithOneMark) {
    // The extra 17 makes the line end inside a block, so the last piece is a partial one; the mark
    // must still appear once only.
    std::string line(3 * Relay::kBlock + 17, 'x');
    std::string transcript = relayed(line + "\n", "", TranscriptFormat::Marked, 1 << 30);
    EXPECT_EQ(transcript, "< " + line + "\n");
}

TEST(Relay, CutAtTheLimitWithALastLineSayingSo) {
    std::string lines;
    const size_t count = 100000;  // 1.4 MB of transcript
    for (size_t i = 0; i < count; ++i) lines += "? 123456789\n";
    // Each line is 12 bytes plus a 2-byte mark, 1,400,000 bytes in all: below 3 MiB, so nothing is
    // cut, but above the 1 MiB of the second run.
    std::string transcript = relayed(lines, "", TranscriptFormat::Marked, 3 << 20);
    EXPECT_EQ(transcript.size(), lines.size() + 2 * count);
    transcript = relayed(lines, "", TranscriptFormat::Marked, 1 << 20);
    std::string last = "\n[the transcript is cut here: it reached the output limit of 1 MiB]\n";
    ASSERT_GT(transcript.size(), last.size());
    // The closing line may come on top of the limit, so the bound is the limit plus its length.
    EXPECT_LE(transcript.size(), (1u << 20) + last.size());
    EXPECT_EQ(transcript.substr(transcript.size() - last.size()), last);
}

}  // namespace
