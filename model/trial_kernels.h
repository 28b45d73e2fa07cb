#pragma once

#include "random_source.h"

#include <cstdint>

// Internal to the model, its tests and benchmarks: the instruction-set paths of
// RandomSource::countSuccesses. Every path gives the same counts and leaves the
// source in the same state; ordinary callers always get the fastest one.
// In order of preference: the fastest available is the one ordinary sources use.
enum class TrialPath : int {
    PerTrial, // no kernel: n calls of trial, the definition the others are held to
    Wide,     // portable C++, sixteen lanes at a time: AVX-512's algorithm tested anywhere
    Plain,    // portable C++, one lane at a time: the path where no other is built
    Sse2,     // the x86-64 baseline
    Avx2,
    Avx512,   // F
    Neon,     // arm64
};

constexpr TrialPath kAllTrialPaths[] = {TrialPath::Wide, TrialPath::Plain,  TrialPath::Sse2,
                                        TrialPath::Avx2, TrialPath::Avx512, TrialPath::Neon};

// Whether this build has the path and this CPU can run it.
bool trialPathAvailable(TrialPath path);
// The fastest available path.
TrialPath bestTrialPath();
const char *trialPathName(TrialPath path);

// countSuccesses on the given path, which must be available.
std::int64_t countSuccessesOn(RandomSource &source, TrialPath path, std::int64_t n, double p);
// Makes the source's countSuccesses (and that of its copies) use the given path; one
// this CPU cannot run leaves the fastest.
void setTrialPath(RandomSource &source, TrialPath path);
