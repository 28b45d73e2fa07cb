#pragma once

// Turns arbitrary bytes into one run: form values within their ranges, a measure schedule,
// a few days and the two seeds. Reading past the end yields zeros, so every byte string,
// the empty one included, is a valid case.
//
// Layout, in order:
//   13 form values, in SimulationInputs order; each a selector byte s, then:
//      s % 4 == 0: the minimum; 1: the maximum; 2: minimum + (next 4 bytes, little endian)
//      modulo the range; 3: minimum + next byte, at most the maximum
//   days: 1 + byte % kMaxFuzzDays
//   15 measure bytes m: enabled = m & 1; start day = 1 + (m >> 1), and 500 when m >> 1 is 127
//   mode byte: exact = byte & 1
//   fast seed: 8 bytes; engine seed: 4 bytes
// Cities larger than kCheapPeople run at most kLargeCityDays days, so that one case stays
// well under a second even under the sanitizers.

#include "simulation.h"

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int kMaxFuzzDays = 16;
constexpr int kCheapPeople = 100000;
constexpr int kLargeCityDays = 4;

struct FuzzCase
{
    SimulationInputs inputs;
    std::uint64_t fastSeed = 0;
    std::uint32_t engineSeed = 0;
};

FuzzCase decodeFuzzCase(const std::uint8_t *data, std::size_t size);

// Runs the case under the invariant checker; returns the report (empty: every invariant held).
std::string runFuzzCase(const FuzzCase &fuzzCase);

// One-line description of the case, for failure messages.
std::string describeFuzzCase(const FuzzCase &fuzzCase);
