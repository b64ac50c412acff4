/* Runs whole commands in turn, one of each per round, each writing into a pipe that is read
   and thrown away, and prints as a Markdown table the median wall time of each and the
   medians of its ratios, round by round, to the first and the second command.
   usage: alternate ROUNDS 'LABEL|COMMAND ARG...' ... (arguments split at blanks) */
#define _GNU_SOURCE
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

enum { MaxCommands = 16, MaxArgs = 16, MaxRounds = 101 };

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

/* Wall seconds of one run; the command's output is drained so it never waits on the pipe. */
static double run(char** argv) {
    int out[2];
    posix_spawn_file_actions_t actions;
    pid_t pid;
    char sink[1 << 16];
    int status;
    if (pipe(out) != 0)
        exit(1);
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const double start = now();
    if (posix_spawnp(&pid, argv[0], &actions, NULL, argv, environ) != 0) {
        fprintf(stderr, "cannot start %s\n", argv[0]);
        exit(1);
    }
    close(out[1]);
    while (read(out[0], sink, sizeof sink) > 0) {
    }
    waitpid(pid, &status, 0);
    const double seconds = now() - start;
    close(out[0]);
    posix_spawn_file_actions_destroy(&actions);
    return seconds;
}

static int byValue(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

static double median(double* values, int count) {
    qsort(values, (size_t)count, sizeof *values, byValue);
    return count % 2 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2;
}

int main(int argc, char** argv) {
    static char* args[MaxCommands][MaxArgs + 1];
    static const char* labels[MaxCommands];
    static double times[MaxCommands][MaxRounds], ratios[2][MaxCommands][MaxRounds];
    const int rounds = argc > 1 ? atoi(argv[1]) : 0, commands = argc - 2;
    if (rounds < 1 || rounds > MaxRounds || commands < 2 || commands > MaxCommands) {
        fprintf(stderr, "usage: alternate ROUNDS 'LABEL|COMMAND ARG...' (2 to 16)\n");
        return 2;
    }
    for (int c = 0; c < commands; ++c) {
        labels[c] = strtok(argv[c + 2], "|");
        for (int a = 0; a < MaxArgs && (args[c][a] = strtok(NULL, " ")) != NULL; ++a) {
        }
    }
    for (int round = -1; round < rounds; ++round) { /* the first round warms the caches */
        for (int c = 0; c < commands; ++c) {
            const double t = run(args[c]);
            if (round >= 0)
                times[c][round] = t;
        }
        for (int c = 0; round >= 0 && c < commands; ++c) {
            ratios[0][c][round] = times[c][round] / times[0][round];
            ratios[1][c][round] = times[1][round] / times[c][round];
        }
    }
    printf("| %s | median | x %s | %s / it |\n| --- | --- | --- | --- |\n", "command", labels[0],
           labels[1]);
    for (int c = 0; c < commands; ++c) {
        const double r0 = median(ratios[0][c], rounds), r1 = median(ratios[1][c], rounds);
        printf("| %s | %.2f ms | %.2f | %.2f |\n", labels[c], median(times[c], rounds) * 1e3, r0,
               r1);
    }
    return 0;
}
