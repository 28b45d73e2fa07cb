// Stand-in for libFuzzer where clang is missing: feeds seeded random byte strings to the
// fuzz target for a bounded time, and replays files and directories given as arguments.
// Takes the libFuzzer flags that scripts/test uses: -max_total_time=S, -seed=N,
// -artifact_prefix=P. A failing input is written to P + "crash-<n>" and ends the run.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

void runOne(const std::vector<std::uint8_t> &bytes, const std::string &artifactPrefix,
            std::uint64_t index)
{
    // The target aborts on a broken invariant; save the input first so that it survives.
    const std::string path = artifactPrefix + "crash-" + std::to_string(index);
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    }
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    std::filesystem::remove(path);
}

std::vector<std::uint8_t> readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

int main(int argc, char **argv)
{
    double seconds = 0;
    std::uint64_t seed = 1;
    std::string artifactPrefix;
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        if (std::strncmp(a, "-max_total_time=", 16) == 0)
            seconds = std::stod(a + 16);
        else if (std::strncmp(a, "-seed=", 6) == 0)
            seed = std::stoull(a + 6);
        else if (std::strncmp(a, "-artifact_prefix=", 17) == 0)
            artifactPrefix = a + 17;
        else if (a[0] == '-')
            std::fprintf(stderr, "ignoring %s\n", a);
        else
            inputs.emplace_back(a);
    }

    std::uint64_t replayed = 0;
    for (const auto &input : inputs) {
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(input)) {
            for (const auto &entry : std::filesystem::directory_iterator(input))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        } else {
            files.push_back(input);
        }
        for (const auto &file : files) {
            const std::vector<std::uint8_t> bytes = readFile(file);
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++replayed;
        }
    }

    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> length(0, 48);
    std::uniform_int_distribution<int> byte(0, 255);
    const auto start = std::chrono::steady_clock::now();
    const auto budget = std::chrono::duration<double>(seconds);
    std::uint64_t generated = 0;
    std::vector<std::uint8_t> bytes;
    while (std::chrono::steady_clock::now() - start < budget) {
        bytes.resize(std::size_t(length(random)));
        for (auto &b : bytes)
            b = static_cast<std::uint8_t>(byte(random));
        runOne(bytes, artifactPrefix, generated++);
    }
    std::printf("random driver: %llu files replayed, %llu random inputs (seed %llu), all passed\n",
                static_cast<unsigned long long>(replayed),
                static_cast<unsigned long long>(generated),
                static_cast<unsigned long long>(seed));
    return 0;
}
