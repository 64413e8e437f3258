// ccbdoc: writes the property reference generated from the compiler's class
// table (PROPERTIES.md beside this file) to the named file, or to standard
// output without one.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "CCBClassTable.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fputs("usage: ccbdoc [PROPERTIES.md]\n", stderr);
        return 2;
    }
    const std::string text = ccb::classTableMarkdown();
    std::FILE* out = argc == 2 ? std::fopen(argv[1], "wb") : stdout;
    if (!out) {
        std::fprintf(stderr, "ccbdoc: %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    const bool closed = argc == 2 ? std::fclose(out) == 0 : std::fflush(out) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "ccbdoc: cannot write: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}
