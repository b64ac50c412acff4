/* What the C floors share: the input read once into memory, and bytes copied on. */
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static inline char* put(char* out, const char* bytes, size_t size) {
    memcpy(out, bytes, size);
    return out + size;
}

/* The whole file at path, its end in *end; none when it cannot be read. */
static inline char* read_input(const char* path, char** end) {
    struct stat info;
    int fd = path ? open(path, O_RDONLY) : -1;
    if (fd < 0 || fstat(fd, &info) != 0)
        return NULL;
    char* in = malloc((size_t)info.st_size);
    *end = in + read(fd, in, (size_t)info.st_size);
    return in;
}

/* The next record of an animation file from *line on: its Text and Time, each to its CR. */
static inline void next_record(char** line, char* end, char** text, char** textEnd, char** time,
                               char** timeEnd) {
    *text = *line;
    *textEnd = memchr(*text, '\r', (size_t)(end - *text));
    *time = *textEnd + 2;
    *timeEnd = memchr(*time, '\r', (size_t)(end - *time));
    *line = (char*)memchr(*timeEnd + 2, '\r', (size_t)(end - *timeEnd - 2)) + 2;
}

/* A record's set name and wait lines, as generate writes a name that goes in whole. */
static inline char* put_record(char* at, const char* text, const char* textEnd, const char* time,
                               const char* timeEnd) {
    at = put(at, "\r\nset name \"", 12);
    at = put(at, text, (size_t)(textEnd - text));
    at = put(at, "\"\r\nwait ", 8);
    return put(at, time, (size_t)(timeEnd - time));
}
