// What the web compiler's C library lacks: getrandom (the temp-file names use it), answered by
// getentropy, which reads the browser's cryptographic random source.
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned int) {
    unsigned char* out = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    while (done < length) {
        const size_t chunk = length - done > 256 ? 256 : length - done;  // getentropy's limit
        if (getentropy(out + done, chunk) != 0) return done > 0 ? ssize_t(done) : -1;
        done += chunk;
    }
    return ssize_t(done);
}
