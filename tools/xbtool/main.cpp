// Command-line encoder and decoder of the ".xb" twins of XML data files, with
// the client's own scrambler, so shipped twins and the client always agree.

#include "Common/QD_Aescypt.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

int usage()
{
    std::fputs("usage: xbtool encode <plain.xml> <twin.xb>\n"
               "       xbtool decode <twin.xb> <plain.xml>\n",
               stderr);
    return 2;
}

int encode(const char* plainPath, const char* twinPath)
{
    if (QD_Aescypt::encrypt_stream(plainPath, twinPath) != 1) {
        std::fprintf(stderr, "xbtool: cannot encode %s into %s\n", plainPath, twinPath);
        return 1;
    }
    return 0;
}

int decode(const char* twinPath, const char* plainPath)
{
    FILE* in = std::fopen(twinPath, "rb");
    if (in == nullptr) {
        std::fprintf(stderr, "xbtool: cannot open %s\n", twinPath);
        return 1;
    }
    unsigned long length = 0;
    std::size_t decoded = 0;
    std::unique_ptr<unsigned char[]> plain(QD_Aescypt::decrypt_stream(in, &length, &decoded));
    FILE* out = std::fopen(plainPath, "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "xbtool: cannot write %s\n", plainPath);
        return 1;
    }
    bool ok = decoded == 0 || std::fwrite(plain.get(), 1, decoded, out) == decoded;
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "xbtool: write to %s failed\n", plainPath);
        return 1;
    }
    if (plain && decoded == length)
        std::fprintf(stderr, "xbtool: warning: %s has no terminator\n", twinPath);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return usage();
    if (std::strcmp(argv[1], "encode") == 0)
        return encode(argv[2], argv[3]);
    if (std::strcmp(argv[1], "decode") == 0)
        return decode(argv[2], argv[3]);
    return usage();
}
