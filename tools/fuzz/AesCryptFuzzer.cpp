// Feeds arbitrary bytes to the AES Crypt file reader of the account file. Any
// input either deciphers (which random bytes cannot, past the HMAC checks) or
// fails with a message; none may crash, hang or read out of bounds. The reader
// reports every failure on the error stream: run with -close_fd_mask=2 to keep
// the fuzzer's own output readable.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "Common/aescrypt/aescrypt.h"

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
