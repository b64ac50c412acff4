/* The floor for check as a whole process: the generate floor's script made in memory, then
   each Text cleaned of its color codes in a tight loop and compared with the one before, to
   count the renames and the time they take; one line of figures is written. */
#include "floor_io.h"

#include <stdio.h>

/* The Text without its ^X codes, as the game shows it to other players. */
static size_t clean(const char* text, size_t size, char* out) {
    size_t n = 0;
    for (size_t i = 0; i < size; ++i) {
        if (text[i] == '^' && i + 1 < size && text[i + 1] != '^') {
            ++i;
            continue;
        }
        out[n++] = text[i];
    }
    return n;
}

int main(int argc, char** argv) {
    char* end;
    char* in = read_input(argc > 1 ? argv[1] : NULL, &end);
    if (!in)
        return 1;
    size_t size = (size_t)(end - in);
    char* out = malloc(size + 20 * (size / 6 + 1));
    char* at = out;
    char names[2][1024];
    size_t lengths[2] = {0, 0};
    long renames = 0, steps = 0;
    int which = 0;
    char* line = memchr(in, '\r', (size_t)(end - in)) + 2;
    while (line < end) {
        char *text, *textEnd, *time, *timeEnd;
        next_record(&line, end, &text, &textEnd, &time, &timeEnd);
        at = put_record(at, text, textEnd, time, timeEnd);
        size_t n = (size_t)(textEnd - text);
        lengths[which] = clean(text, n < 1024 ? n : 1024, names[which]);
        renames += lengths[0] != lengths[1] || memcmp(names[0], names[1], lengths[0]) != 0;
        which ^= 1;
        steps += atol(time);
    }
    printf("%ld renames, %ld steps, %ld bytes\n", renames, steps, (long)(at - out));
    return 0;
}
