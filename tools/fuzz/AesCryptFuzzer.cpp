// Feeds arbitrary bytes to the AES Crypt file reader of the account file. Any
// input either deciphers (which random bytes cannot, past the HMAC checks) or
// fails with a message; none may crash, hang or read out of bounds. The reader
// reports every failure on the error stream, one line per input: unless the
// command line chooses otherwise, the program closes its error stream as
// -close_fd_mask=2 does (libFuzzer's own reports and sanitizer reports still
// appear).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Common/aescrypt/aescrypt.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::silenceEngineLog();
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp((*argv)[i], "-close_fd_mask=", 15) == 0)
            return 0;
    }
    // libFuzzer reads its flags after this call; argv[0] stays the same.
    static std::vector<char*> arguments;
    static char closeErrorStream[] = "-close_fd_mask=2";
    arguments.assign(*argv, *argv + *argc);
    arguments.push_back(closeErrorStream);
    arguments.push_back(nullptr);
    *argc += 1;
    *argv = arguments.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (file == nullptr)
        return 0;
    static const unsigned char passphrase[512] = {'k', 0, 'e', 0, 'y', 0};
    size_t length = 0;
    char* plain = decrypt_streamTobuffer(file, passphrase, sizeof passphrase, &length);
    std::fclose(file);
    if (plain != nullptr) {
        if (plain[length] != '\0')
            std::abort();
        std::free(plain);
    }
    return 0;
}
