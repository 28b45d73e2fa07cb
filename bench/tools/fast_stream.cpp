// Writes the fast generator's 15-bit outputs to standard output as one endless bit
// stream (each output's 15 bits, highest first, packed into bytes), for statistical
// batteries that read raw bytes:
//
//   mirelta_fast_stream [seed] | dieharder -a -g 200

#include "random_source.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    const std::uint64_t seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1700000000u;
    RandomSource source(false, seed, 0);
    unsigned char buffer[1 << 16];
    std::uint32_t pending = 0; // bits not yet written, at the bottom
    int pendingBits = 0;
    for (;;) {
        for (std::size_t i = 0; i < sizeof buffer; ++i) {
            while (pendingBits < 8) {
                pending = (pending << 15) | static_cast<std::uint32_t>(source.nextFast());
                pendingBits += 15;
            }
            pendingBits -= 8;
            buffer[i] = static_cast<unsigned char>(pending >> pendingBits);
            pending &= (1u << pendingBits) - 1u;
        }
        if (std::fwrite(buffer, 1, sizeof buffer, stdout) != sizeof buffer)
            return 0; // the reader has had enough
    }
}
