/* The floor for import as a whole process: reads a game script of set name and wait lines
   once and writes the animation file import makes of it, each name with the wait after it,
   in one buffer written once; no other command, quote or blank is looked at. */
#include "floor_io.h"

int main(int argc, char** argv) {
    char* end;
    char* in = read_input(argc > 1 ? argv[1] : NULL, &end);
    if (!in)
        return 1;
    char* out = malloc((size_t)(end - in) + 16);
    char* at = put(out, "#v050#\r\n", 8);
    for (char* line = in; line < end;) {
        char* lineEnd = memchr(line, '\r', (size_t)(end - line));
        if (!lineEnd)
            lineEnd = end;
        if (memcmp(line, "set name \"", 10) == 0) {
            at = put(at, line + 10, (size_t)(lineEnd - line - 11));
            at = put(at, "\r\n", 2);
        } else if (memcmp(line, "wait ", 5) == 0) {
            at = put(at, line + 5, (size_t)(lineEnd - line - 5));
            at = put(at, "\r\n\r\n", 4);
        }
        line = lineEnd + 2;
    }
    return write(1, out, (size_t)(at - out)) == at - out ? 0 : 1;
}
