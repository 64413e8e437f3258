// ccbtool: compiles the readable JSON form of a UI document into a ".ccbi"
// file and dumps a ".ccbi" file back to that form.
//   ccbtool compile <layout.json> <layout.ccbi>
//   ccbtool dump <layout.ccbi> [layout.json]     (standard output without a second name)

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "CCBDocument.h"
#include "CCBJson.h"

namespace {

int usage() {
    std::fputs("usage: ccbtool compile <layout.json> <layout.ccbi>\n"
               "       ccbtool dump <layout.ccbi> [layout.json]\n",
               stderr);
    return 2;
}

bool readAll(const char* path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeAll(const char* path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

int compile(const char* jsonPath, const char* ccbiPath) {
    std::string text;
    if (!readAll(jsonPath, text)) {
        std::fprintf(stderr, "ccbtool: cannot read %s\n", jsonPath);
        return 1;
    }
    ccb::Document document;
    std::string error;
    if (!ccb::documentFromJson(text, document, &error)) {
        std::fprintf(stderr, "ccbtool: %s: %s\n", jsonPath, error.c_str());
        return 1;
    }
    const std::vector<uint8_t> bytes = ccb::encode(document);
    if (!writeAll(ccbiPath, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "ccbtool: cannot write %s\n", ccbiPath);
        return 1;
    }
    return 0;
}

int dump(const char* ccbiPath, const char* jsonPath) {
    std::string bytes;
    if (!readAll(ccbiPath, bytes)) {
        std::fprintf(stderr, "ccbtool: cannot read %s\n", ccbiPath);
        return 1;
    }
    ccb::Document document;
    std::string error;
    if (!ccb::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), document, &error)) {
        std::fprintf(stderr, "ccbtool: %s: %s\n", ccbiPath, error.c_str());
        return 1;
    }
    const std::string text = ccb::documentToJson(document);
    if (jsonPath == nullptr) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    if (!writeAll(jsonPath, text.data(), text.size())) {
        std::fprintf(stderr, "ccbtool: cannot write %s\n", jsonPath);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "compile") == 0) return compile(argv[2], argv[3]);
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "dump") == 0)
        return dump(argv[2], argc == 4 ? argv[3] : nullptr);
    return usage();
}
