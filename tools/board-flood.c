/* A board on USB whose sketch prints without a pause: writes JSON lines into
 * the master side of a pseudo-terminal as fast as the terminal takes them,
 * and drops whatever the terminal echoes back so that it never fills.
 *
 *   board-flood --fd N [--seconds S] [--count N] [--line TEXT]
 *
 * --fd N       the pseudo-terminal master to write into (already open)
 * --seconds S  stop after S seconds
 * --count N    stop after N lines
 * --line TEXT  send TEXT and a line feed each time, instead of the numbered
 *              lines {"btnA":0,"seq":0}, {"btnA":1,"seq":1}, ...
 *
 * Without --seconds or --count it runs until SIGTERM or SIGINT. At the end it
 * prints "lines: N", the number of whole lines that left, and "last: T", the
 * CLOCK_MONOTONIC time in seconds at which the last of them left.
 */
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static volatile sig_atomic_t stopRequested = 0;

static void requestStop(int signalNumber) {
    (void)signalNumber;
    stopRequested = 1;
}

static double monotonicSeconds(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

static void usage(void) {
    fprintf(stderr, "usage: board-flood --fd N [--seconds S] [--count N] [--line TEXT]\n");
    exit(2);
}

/* The lines ready to leave, refilled once all have left. */
struct Chunk {
    char bytes[65536];
    size_t length;
    size_t sent;
};

/* Appends whole lines while they fit; queued counts the lines put in so far. */
static void refill(struct Chunk* chunk, const char* fixedLine, long long* queued, long long count) {
    chunk->length = 0;
    chunk->sent = 0;
    char line[128];
    while (count < 0 || *queued < count) {
        int length = fixedLine ? snprintf(line, sizeof line, "%s\n", fixedLine)
                               : snprintf(line, sizeof line, "{\"btnA\":%lld,\"seq\":%lld}\n", *queued % 2, *queued);
        if (length <= 0 || (size_t)length >= sizeof line || chunk->length + (size_t)length > sizeof chunk->bytes) {
            break;
        }
        memcpy(chunk->bytes + chunk->length, line, (size_t)length);
        chunk->length += (size_t)length;
        ++*queued;
    }
}

int main(int argc, char** argv) {
    int fd = -1;
    double seconds = -1;
    long long count = -1;
    const char* fixedLine = NULL;
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc) {
            usage();
        }
        if (strcmp(argv[i], "--fd") == 0) {
            fd = atoi(argv[i + 1]);
        } else if (strcmp(argv[i], "--seconds") == 0) {
            seconds = atof(argv[i + 1]);
        } else if (strcmp(argv[i], "--count") == 0) {
            count = atoll(argv[i + 1]);
        } else if (strcmp(argv[i], "--line") == 0) {
            fixedLine = argv[i + 1];
        } else {
            usage();
        }
    }
    if (fd < 0 || (fixedLine && strlen(fixedLine) > 100)) {
        usage();
    }
    if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
        perror("board-flood: --fd");
        return 1;
    }
    signal(SIGTERM, requestStop);
    signal(SIGINT, requestStop);

    static struct Chunk chunk;
    long long queued = 0;
    long long linesSent = 0;
    double lastSent = 0;
    const double deadline = seconds >= 0 ? monotonicSeconds() + seconds : 0;
    while (!stopRequested && (count < 0 || linesSent < count) && (seconds < 0 || monotonicSeconds() < deadline)) {
        if (chunk.sent == chunk.length) {
            refill(&chunk, fixedLine, &queued, count);
        }
        struct pollfd ready = {fd, POLLIN | POLLOUT, 0};
        if (poll(&ready, 1, 100) < 0) {
            if (errno == EINTR) {
                continue;
            }
            perror("board-flood: poll");
            return 1;
        }
        if (ready.revents & POLLIN) {
            char echo[65536];
            while (read(fd, echo, sizeof echo) > 0) {
            }
        }
        if (ready.revents & POLLOUT) {
            ssize_t written = write(fd, chunk.bytes + chunk.sent, chunk.length - chunk.sent);
            if (written < 0 && errno != EAGAIN && errno != EINTR) {
                perror("board-flood: write");
                return 1;
            }
            if (written > 0) {
                const char* from = chunk.bytes + chunk.sent;
                const long long before = linesSent;
                for (const char* end = from + written; (from = memchr(from, '\n', (size_t)(end - from))); ++from) {
                    ++linesSent;
                }
                chunk.sent += (size_t)written;
                if (linesSent > before) {
                    lastSent = monotonicSeconds();
                }
            }
        }
    }
    printf("lines: %lld\nlast: %.9f\n", linesSent, lastSent);
    return 0;
}
