// libFuzzer entry: every input becomes one in-range run whose invariants must hold.
#include "fuzz_case.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const FuzzCase c = decodeFuzzCase(data, size);
    const std::string report = runFuzzCase(c);
    if (!report.empty()) {
        std::fprintf(stderr, "Invariant broken for %s\n%s", describeFuzzCase(c).c_str(),
                     report.c_str());
        std::abort();
    }
    return 0;
}
