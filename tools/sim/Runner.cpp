/*
 * Plays a list of jobs in this process or across forked children and returns the results in job
 * order. Each child takes every workers-th job from its own start and writes one text line per
 * play into its pipe. The parent polls the pipes, cuts the bytes into lines and files each line
 * under the index it carries. Once the pipes are read out it reaps the children and plays any job
 * whose result is still absent.
 */
#include "Runner.h"

#include "data/MFGateConf.h"

#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

namespace sim {

namespace {

// The field order must match decode. Seventeen significant digits bring a double back bit for bit,
// so a piped result equals a local one.
std::string encode(size_t index, const PlayResult& r) {
    char line[256];
    std::snprintf(line, sizeof line, "%zu %d %d %d %d %d %.17g %d %d %d %d %d %d %d %.17g %.17g\n", index,
                  r.won ? 1 : 0, static_cast<int>(r.reason), r.timeUp ? 1 : 0, r.goalKindLeft, r.moves,
                  r.seconds, r.heroLife, r.heroMaxLife, r.bossLife, r.stars, r.goalsLeft, r.iceLeft,
                  r.potions, r.goalSeconds, r.goalAttacks);
    return line;
}

// On a malformed line or an index past the jobs it returns false and leaves out untouched, so the
// play counts as missing.
bool decode(const std::string& line, const std::vector<Job>& jobs, std::vector<PlayResult>& out) {
    std::istringstream in(line);
    size_t index = 0;
    int won = 0, reason = 0, timeUp = 0;
    PlayResult r;
    if (!(in >> index >> won >> reason >> timeUp >> r.goalKindLeft >> r.moves >> r.seconds >> r.heroLife >>
          r.heroMaxLife >> r.bossLife >> r.stars >> r.goalsLeft >> r.iceLeft >> r.potions >> r.goalSeconds >>
          r.goalAttacks) ||
        index >= jobs.size())
        return false;
    r.won = won != 0;
    r.reason = static_cast<battle::LossReason>(reason);
    r.timeUp = timeUp != 0;
    // Gate and seed come from the job, not the line. A nonzero gate also marks the slot as filled
    // for runJobs.
    r.gate = jobs[index].gate->m_ID;
    r.seed = jobs[index].seed;
    out[index] = r;
    return true;
}

void showProgress(size_t done, size_t total) {
    std::fprintf(stderr, "\rplays %zu/%zu (%.0f %%)", done, total, total ? 100.0 * done / total : 100.0);
    if (done == total) std::fputc('\n', stderr);
}

// Runs in the child and ends in _exit, so the parent's inherited buffers and destructors are left
// alone. With 10 jobs and 4 workers, worker 1 plays jobs 1, 5 and 9.
[[noreturn]] void work(const std::vector<Job>& jobs, size_t first, size_t stride, int fd) {
    for (size_t i = first; i < jobs.size(); i += stride) {
        const Job& job = jobs[i];
        const std::string line = encode(i, playGate(*job.gate, job.fighters, job.settings, job.seed));
        // A pipe may accept only part of a line, so the rest is sent again from where it stopped.
        for (size_t sent = 0; sent < line.size();) {
            const ssize_t n = write(fd, line.data() + sent, line.size() - sent);
            if (n <= 0) _exit(1);
            sent += static_cast<size_t>(n);
        }
    }
    _exit(0);
}

} // namespace

int coresAvailable() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return 1;
}

std::vector<PlayResult> runJobs(const std::vector<Job>& jobs, int workers, bool progress) {
    std::vector<PlayResult> out(jobs.size());
    // Never more workers than jobs, and at least one for an empty list: 8 workers for 3 jobs
    // become 3.
    workers = std::clamp(workers, 1, static_cast<int>(std::max<size_t>(jobs.size(), 1)));
    if (workers == 1) {
        for (size_t i = 0; i < jobs.size(); ++i) {
            out[i] = playGate(*jobs[i].gate, jobs[i].fighters, jobs[i].settings, jobs[i].seed);
            if (progress && (i % 64 == 63 || i + 1 == jobs.size())) showProgress(i + 1, jobs.size());
        }
        return out;
    }
    // Output still buffered at the fork would be copied into each child and could appear twice.
    std::fflush(nullptr);
    std::vector<pollfd> pipes;
    std::vector<pid_t> children;
    std::vector<std::string> pending(workers);
    for (int w = 0; w < workers; ++w) {
        int fds[2];
        if (pipe(fds) != 0) break;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            work(jobs, static_cast<size_t>(w), static_cast<size_t>(workers), fds[1]);
        }
        // The parent must drop its write end, or read would never report the end of this pipe.
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            break;
        }
        children.push_back(pid);
        pipes.push_back({fds[0], POLLIN, 0});
    }
    size_t done = 0;
    bool bad = children.empty();
    for (size_t open = pipes.size(); open > 0;) {
        if (poll(pipes.data(), pipes.size(), -1) < 0) break;
        for (size_t w = 0; w < pipes.size(); ++w) {
            if (pipes[w].fd < 0 || !(pipes[w].revents & (POLLIN | POLLHUP))) continue;
            char buffer[8192];
            const ssize_t n = read(pipes[w].fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(pipes[w].fd);
                pipes[w].fd = -1;
                --open;
                continue;
            }
            // A read can stop in the middle of a line, so the tail waits here for the next one.
            pending[w].append(buffer, static_cast<size_t>(n));
            for (size_t end; (end = pending[w].find('\n')) != std::string::npos;) {
                if (decode(pending[w].substr(0, end), jobs, out)) ++done;
                pending[w].erase(0, end + 1);
            }
            if (progress) showProgress(done, jobs.size());
        }
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        bad = bad || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    if (bad || done != jobs.size()) {
        // A worker that died leaves holes; play what is missing here rather than report less.
        std::fprintf(stderr, "sim: %zu of %zu plays came back from the workers; the rest play here\n", done,
                     jobs.size());
        for (size_t i = 0; i < jobs.size(); ++i)
            if (out[i].gate == 0)
                out[i] = playGate(*jobs[i].gate, jobs[i].fighters, jobs[i].settings, jobs[i].seed);
    }
    return out;
}

} // namespace sim
