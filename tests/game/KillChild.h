#pragma once
// Kills a forked child partway through its work, for tests that a kill at any moment leaves
// the saved state whole.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

// Forks a child that runs `work` and then waits to be killed; `work` calls `ready` (any number
// of times) once it has made its first step. The parent waits for that, lets the child run on
// for `delay`, kills it with SIGKILL and reaps it. Fails fatally when the child cannot be
// forked, never gets ready or ends other than by the kill; wrap the call in
// ASSERT_NO_FATAL_FAILURE.
inline void killChildMidway(std::chrono::microseconds delay,
                            const std::function<void(const std::function<void()>& ready)>& work) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        bool told = false;
        work([&] {
            if (told) return;
            (void)!write(ready[1], "x", 1);
            told = true;
        });
        pause();
        _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    const ssize_t got = read(ready[0], &byte, 1);
    close(ready[0]);
    if (got == 1) usleep(static_cast<useconds_t>(delay.count()));
    kill(child, SIGKILL);
    int status = 0;
    const pid_t reaped = waitpid(child, &status, 0);
    ASSERT_EQ(got, 1) << "the child ended before it was ready";
    ASSERT_EQ(reaped, child);
    ASSERT_TRUE(WIFSIGNALED(status));
}
