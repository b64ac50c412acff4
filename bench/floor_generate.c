/* The floor for generate as a whole process: a plain C program that reads a .cmq of records
   once, copies each Text and Time into its set name and wait lines in one buffer and writes
   that once, with no checks and none of the generator's rules. */
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static const char banner[] =
    "\r\n//--------------------------\\\\\r\n//----- SCRIPT MADE WITH ---\\\\"
    "\r\n//------ Chromamarquee -----\\\\\r\n//---- by [QRX]Quillon -----\\\\"
    "\r\n//--------------------------\\\\\r\n//--- contact@example.org --\\\\"
    "\r\n//--------------------------\\\\";

static char* put(char* out, const char* bytes, size_t size) {
    memcpy(out, bytes, size);
    return out + size;
}

int main(int argc, char** argv) {
    struct stat info;
    int fd = argc > 1 ? open(argv[1], O_RDONLY) : -1;
    if (fd < 0 || fstat(fd, &info) != 0)
        return 1;
    size_t size = (size_t)info.st_size;
    char* in = malloc(size);
    char* end = in + read(fd, in, size);
    /* Each record of at least 6 bytes grows by at most the 20 of its two lines' words. */
    char* out = malloc(sizeof banner + size + 20 * (size / 6 + 1));
    char* at = put(out, banner, sizeof banner - 1);
    char* line = memchr(in, '\r', (size_t)(end - in)) + 2;
    while (line < end) {
        char* text = line;
        char* textEnd = memchr(text, '\r', (size_t)(end - text));
        char* time = textEnd + 2;
        char* timeEnd = memchr(time, '\r', (size_t)(end - time));
        line = (char*)memchr(timeEnd + 2, '\r', (size_t)(end - timeEnd - 2)) + 2;
        at = put(at, "\r\nset name \"", 12);
        at = put(at, text, (size_t)(textEnd - text));
        at = put(at, "\"\r\nwait ", 8);
        at = put(at, time, (size_t)(timeEnd - time));
    }
    at = put(at, "\r\n", 2);
    return write(1, out, (size_t)(at - out)) == at - out ? 0 : 1;
}
