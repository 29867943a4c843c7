/*
 * Passes bytes both ways between two programs and copies them to a transcript. In each round of
 * poll(), addFds lists the pipe ends worth waiting for; handle, given the same vector, reads into
 * a direction's pending buffer, writes pending on and hands what it read to record. From there the
 * text goes line by line through writePiece, put and flush into one file, with holder_ keeping the
 * two directions' lines apart. finish() comes last, since it closes the file and returns the first
 * error.
 */
#include "relay.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace workbench {

namespace {

// Pipe data held for a slow reader before the relay stops reading its writer.
const size_t kPendingLimit = 1 << 20;

}  // namespace

Relay::Relay(int fromSolution, int toInteractor, int fromInteractor, int toSolution, const std::string& path,
             TranscriptFormat format, long long limitBytes, int pass)
    : path_(path), limit_(limitBytes) {
    bool icpc = format == TranscriptFormat::Icpc;
    // Direction i carries what program i writes.
    dirs_[Solution].from = fromSolution;
    dirs_[Solution].to = toInteractor;
    dirs_[Solution].mark = icpc ? ">" : "< ";
    dirs_[Interactor].from = fromInteractor;
    dirs_[Interactor].to = toSolution;
    dirs_[Interactor].mark = icpc ? "<" : "> ";
    for (Direction& d : dirs_) {
        // One loop serves both directions, so no read or write may block; a write to a nearly full
        // pipe takes a part and leaves the rest pending.
        fcntl(d.from, F_SETFL, fcntl(d.from, F_GETFL) | O_NONBLOCK);
        fcntl(d.to, F_SETFL, fcntl(d.to, F_GETFL) | O_NONBLOCK);
    }
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (pass > 1 ? O_APPEND : O_TRUNC);
    file_ = ::open(path.c_str(), flags, 0644);
    if (file_ < 0) error_ = "cannot write the transcript " + path + ": " + std::strerror(errno);
    if (pass > 1 && icpc) put("---\n");
}

Relay::~Relay() {
    for (Direction& d : dirs_) {
        closeFd(d.from);
        closeFd(d.to);
    }
    closeFd(file_);
}

// The Program values index dirs_, so 1 - program is the direction this program reads: when the
// solution (0) ends, direction 0 loses its source and direction 1 its sink.
void Relay::ended(Program program) {
    dirs_[program].sourceEnded = true;
    dirs_[1 - program].sinkEnded = true;
    for (Direction& d : dirs_) closeIfDone(d);
}

std::string Relay::finish() {
    for (Direction& d : dirs_)
        if (!d.line.empty() || d.midLine) writePiece(d, true);
    flush();
    if (file_ >= 0 && error_.empty() && ::close(file_) != 0)
        error_ = "cannot write the transcript " + path_ + ": " + std::strerror(errno);
    file_ = -1;
    return error_;
}

void Relay::closeIfDone(Direction& d) {
    // Closing d.to is the reader's end of input, so it waits until the source is closed, pending
    // is delivered and the writer was seen to end.
    if (d.from < 0 && d.pending.empty() && d.sourceEnded) closeFd(d.to);
    // The writer learns that its reader is gone as it would through one pipe.
    if (d.broken && d.sinkEnded) closeFd(d.from);
}

void Relay::addFds(std::vector<struct pollfd>& fds) {
    for (Direction& d : dirs_) {
        d.readAt = d.writeAt = -1;
        closeIfDone(d);
        // A full buffer stops the reading, so the writer's pipe fills and holds it back; pending
        // stays below kPendingLimit plus one block.
        if (d.from >= 0 && d.pending.size() < kPendingLimit) {
            d.readAt = static_cast<int>(fds.size());
            fds.push_back({d.from, POLLIN, 0});
        }
        // Asking for POLLOUT with nothing to send would make poll() return at once, round after
        // round.
        if (d.to >= 0 && !d.pending.empty()) {
            d.writeAt = static_cast<int>(fds.size());
            fds.push_back({d.to, POLLOUT, 0});
        }
    }
}

void Relay::handle(const std::vector<struct pollfd>& fds, size_t) {
    for (Direction& d : dirs_) {
        if (d.readAt >= 0 && fds[d.readAt].revents) {
            char buffer[kBlock];
            ssize_t n = ::read(d.from, buffer, sizeof buffer);
            if (n > 0) {
                // A broken direction is still read and recorded, so the writer does not stall
                // before its reader is seen to end.
                if (!d.broken) d.pending.append(buffer, static_cast<size_t>(n));
                record(d, buffer, static_cast<size_t>(n));
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                closeFd(d.from);
            }
        }
        if (d.writeAt >= 0 && fds[d.writeAt].revents && d.to >= 0) {
            ssize_t n = ::write(d.to, d.pending.data(), d.pending.size());
            if (n > 0) {
                d.pending.erase(0, static_cast<size_t>(n));
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                d.pending.clear();
                d.broken = true;
                closeFd(d.to);
            }
        }
        closeIfDone(d);
    }
    flush();
}

// A line of 70000 bytes becomes a piece of 65536 and a last one of 4464. d.line stays shorter than
// kBlock between rounds, so room is at least 1 and the loop always advances.
void Relay::record(Direction& d, const char* data, size_t n) {
    while (n > 0) {
        const char* eol = static_cast<const char*>(std::memchr(data, '\n', n));
        size_t take = eol ? static_cast<size_t>(eol - data) : n;
        size_t room = kBlock - d.line.size();
        if (take >= room && !(eol && take == room)) {
            d.line.append(data, room);
            writePiece(d, false);
            data += room;
            n -= room;
            continue;
        }
        d.line.append(data, take);
        data += take;
        n -= take;
        if (eol) {
            writePiece(d, true);
            ++data;
            --n;
        }
    }
}

void Relay::writePiece(Direction& d, bool endOfLine) {
    // Another direction's line comes between: the one in the middle ends here.
    if (holder_ && holder_ != &d) {
        // The interrupted direction starts over with its mark when more of its line comes.
        put("\n");
        holder_->midLine = false;
        holder_ = nullptr;
    }
    std::string text = d.midLine ? "" : d.mark;
    text += d.line;
    d.line.clear();
    if (endOfLine) {
        text += '\n';
        d.midLine = false;
        holder_ = nullptr;
    } else {
        d.midLine = true;
        holder_ = &d;
    }
    put(text);
}

void Relay::put(const std::string& text) {
    if (file_ < 0 || cut_ || !error_.empty()) return;
    // Text goes in whole or not at all; the notice is not counted, and nothing follows it.
    if (written_ + static_cast<long long>(text.size()) > limit_) {
        cut_ = true;
        out_ += "\n[the transcript is cut here: it reached the output limit of " +
                std::to_string(limit_ / (1024 * 1024)) + " MiB]\n";
        flush();
        return;
    }
    written_ += static_cast<long long>(text.size());
    out_ += text;
    if (out_.size() >= kBlock) flush();
}

void Relay::flush() {
    size_t at = 0;
    while (file_ >= 0 && error_.empty() && at < out_.size()) {
        ssize_t n = ::write(file_, out_.data() + at, out_.size() - at);
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes is taken as a full disk, or the loop would never end.
        if (n <= 0) {
            error_ = "cannot write the transcript " + path_ + ": " + std::strerror(n < 0 ? errno : ENOSPC);
            break;
        }
        at += static_cast<size_t>(n);
    }
    out_.clear();
}

}  // namespace workbench
