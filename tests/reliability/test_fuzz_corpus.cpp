// The fuzz target's decoding, and a replay of every committed fuzz input (seeds and every
// input that ever failed) through the same invariant check as the fuzzer.
#include "fuzz_case.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// Replays the files of the corpus directory as parameterized tests and checks on its own how raw
// bytes become a FuzzCase. The directory is listed while the suite is instantiated, so a file name
// is the test's parameter; the test body then reads the bytes, decodes them and runs the case,
// where an empty string means that no invariant broke. The decoding tests need no files: they feed
// an empty input, a hand-built one and 20000 pseudo-random ones to the same decoder and look at
// the resulting SimulationInputs.
std::vector<std::string> corpusFiles()
{
    std::vector<std::string> files;
    for (const auto &entry : std::filesystem::directory_iterator(MIRELTA_FUZZ_CORPUS_DIR))
        if (entry.is_regular_file())
            files.push_back(entry.path().filename().string());
    // A directory iterator promises no order, so sorting keeps the order of the tests the same
    // from one machine to the next.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::uint8_t> readCorpusFile(const std::string &name)
{
    // Binary mode matters: a text stream may translate line ends on some platforms, and the replay
    // would then run different bytes from the ones in the file.
    std::ifstream in(std::string(MIRELTA_FUZZ_CORPUS_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzCorpus : public ::testing::TestWithParam<std::string>
{
};

TEST_P(FuzzCorpus, InputKeepsEveryInvariant)
{
    const std::vector<std::uint8_t> bytes = readCorpusFile(GetParam());
    const FuzzCase c = decodeFuzzCase(bytes.data(), bytes.size());
    EXPECT_EQ(runFuzzCase(c), "") << describeFuzzCase(c);
}

INSTANTIATE_TEST_SUITE_P(Committed, FuzzCorpus, ::testing::ValuesIn(corpusFiles()),
                         [](const ::testing::TestParamInfo<std::string> &info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "seed-1.bin" becomes "seed_1_bin". Names must also be unique, so
                             // two corpus files may not differ in punctuation alone.
                             std::string name = info.param;
                             for (char &ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(FuzzDecoding, EmptyInputIsEveryMinimumForOneDay)
{
    const FuzzCase c = decodeFuzzCase(nullptr, 0);
    const SimulationInputs &f = c.inputs;
    EXPECT_EQ(f.peopleCount, 0);
    EXPECT_EQ(f.square, 1);
    EXPECT_EQ(f.hospitalCapacity, 0);
    EXPECT_EQ(f.illIncoming, 0);
    EXPECT_EQ(f.detection, 0);
    EXPECT_EQ(f.days, 1);
    EXPECT_FALSE(f.exact);
    for (const MeasureSchedule &m : f.measures)
        EXPECT_FALSE(m.enabled);
}

TEST(FuzzDecoding, SelectorOneGivesEveryMaximumAndLargeCitiesRunFewDays)
{
    // Thirteen selectors, as many as the three sizes and ten percentages that the range test below
    // checks.
    std::vector<std::uint8_t> bytes(13, 1);
    bytes.push_back(kMaxFuzzDays - 1); // the most days
    for (int i = 0; i < kMeasureCount; ++i)
        bytes.push_back(0xFF); // on, from day 500
    const FuzzCase c = decodeFuzzCase(bytes.data(), bytes.size());
    const SimulationInputs &f = c.inputs;
    EXPECT_EQ(f.peopleCount, 25000000);
    EXPECT_EQ(f.square, 30000000);
    EXPECT_EQ(f.hospitalCapacity, 1000000);
    EXPECT_EQ(f.panicLimit, 100);
    EXPECT_EQ(f.illIncoming, 100);
    EXPECT_EQ(f.cureNonHospProbability, 100);
    EXPECT_EQ(f.detection, 100);
    // The day byte asks for the maximum, yet the largest city is held to the shorter limit.
    EXPECT_EQ(f.days, kLargeCityDays);
    for (const MeasureSchedule &m : f.measures) {
        EXPECT_TRUE(m.enabled);
        EXPECT_EQ(m.startDay, 500);
    }
}

// The fuzzer may only ever hand the model what the form could hold.
TEST(FuzzDecoding, EveryDecodedValueLiesWithinTheFormRanges)
{
    // A fixed seed makes a failing trial come back on the next run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> length(0, 64);
    // Drawn as int because the standard does not allow the distribution to be instantiated with an
    // 8-bit type.
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> bytes;
    for (int trial = 0; trial < 20000; ++trial) {
        bytes.resize(std::size_t(length(random)));
        for (auto &b : bytes)
            b = static_cast<std::uint8_t>(byte(random));
        const FuzzCase c = decodeFuzzCase(bytes.data(), bytes.size());
        const SimulationInputs &f = c.inputs;
        ASSERT_TRUE(f.peopleCount >= 0 && f.peopleCount <= 25000000) << f.peopleCount;
        ASSERT_TRUE(f.square >= 1 && f.square <= 30000000) << f.square;
        ASSERT_TRUE(f.hospitalCapacity >= 0 && f.hospitalCapacity <= 1000000);
        for (const int percent : {f.panicLimit, f.panicGrow, f.illIncoming, f.contPass, f.contAct,
                                  f.lethalityCured, f.lethalityUncured, f.cureHospProbability,
                                  f.cureNonHospProbability, f.detection})
            ASSERT_TRUE(percent >= 0 && percent <= 100) << percent;
        ASSERT_TRUE(f.days >= 1 && f.days <= kMaxFuzzDays) << f.days;
        // The shorter day limit binds only above kCheapPeople; a city of exactly that size may
        // still run up to kMaxFuzzDays.
        if (f.peopleCount > kCheapPeople) {
            ASSERT_LE(f.days, kLargeCityDays);
        }
        for (const MeasureSchedule &m : f.measures)
            ASSERT_TRUE(m.startDay >= 1 && m.startDay <= 500) << m.startDay;
    }
}

} // namespace
