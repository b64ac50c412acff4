/* The floor for generate as a whole process: a plain C program that reads a .cmq of records
   and writes its game script, with no checks and none of the generator's rules. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static const char banner[] =
    "\r\n//--------------------------\\\\\r\n//----- SCRIPT MADE WITH ---\\\\"
    "\r\n//------ Chromamarquee -----\\\\\r\n//---- by [QRX]Quillon -----\\\\"
    "\r\n//--------------------------\\\\\r\n//--- contact@example.org --\\\\"
    "\r\n//--------------------------\\\\";

static char* field(char** at, char* end) { /* the line at *at, ended by CR LF */
    char* start = *at;
    char* cr = memchr(start, '\r', (size_t)(end - start));
    *cr = '\0';
    *at = cr + 2;
    return start;
}

int main(int argc, char** argv) {
    struct stat info;
    int fd = argc > 1 ? open(argv[1], O_RDONLY) : -1;
    if (fd < 0 || fstat(fd, &info) != 0)
        return 1;
    char* at = malloc((size_t)info.st_size);
    char* end = at + read(fd, at, (size_t)info.st_size);
    field(&at, end);
    fputs(banner, stdout);
    while (at < end) {
        char* text = field(&at, end);
        char* time = field(&at, end);
        field(&at, end);
        printf("\r\nset name \"%s\"\r\nwait %s", text, time);
    }
    fputs("\r\n", stdout);
    return 0;
}
