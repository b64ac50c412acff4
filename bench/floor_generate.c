/* The floor for generate as a whole process: a plain C program that reads a .cmq of records
   once, copies each Text and Time into its set name and wait lines in one buffer and writes
   that once, with no checks and none of the generator's rules. */
#include "floor_io.h"

static const char banner[] =
    "\r\n//--------------------------\\\\\r\n//----- SCRIPT MADE WITH ---\\\\"
    "\r\n//------ Chromamarquee -----\\\\\r\n//---- by [QRX]Quillon -----\\\\"
    "\r\n//--------------------------\\\\\r\n//--- contact@example.org --\\\\"
    "\r\n//--------------------------\\\\";

int main(int argc, char** argv) {
    char* end;
    char* in = read_input(argc > 1 ? argv[1] : NULL, &end);
    if (!in)
        return 1;
    size_t size = (size_t)(end - in);
    /* Each record of at least 6 bytes grows by at most the 20 of its two lines' words. */
    char* out = malloc(sizeof banner + size + 20 * (size / 6 + 1));
    char* at = put(out, banner, sizeof banner - 1);
    char* line = memchr(in, '\r', (size_t)(end - in)) + 2;
    while (line < end) {
        char *text, *textEnd, *time, *timeEnd;
        next_record(&line, end, &text, &textEnd, &time, &timeEnd);
        at = put_record(at, text, textEnd, time, timeEnd);
    }
    at = put(at, "\r\n", 2);
    return write(1, out, (size_t)(at - out)) == at - out ? 0 : 1;
}
