#pragma once

#include "random_source.h"

#include <cstdint>

// Internal to the model, its tests and benchmarks: the instruction-set paths of
// RandomSource::countSuccesses. Every path gives the same counts and leaves the
// source in the same state; ordinary sources get the one measured fastest here.
enum class TrialPath : int {
    PerTrial, // no kernel: n calls of trial, the definition the others are held to
    Wide,     // portable C++, sixteen lanes at a time: AVX-512's algorithm tested anywhere
    Plain,    // portable C++, one lane at a time: the path where no other is built
    Sse2,     // the x86-64 baseline
    Avx2,
    Avx512,   // F and BW
    Neon,     // arm64
};

constexpr TrialPath kAllTrialPaths[] = {TrialPath::Wide, TrialPath::Plain,  TrialPath::Sse2,
                                        TrialPath::Avx2, TrialPath::Avx512, TrialPath::Neon};

// Whether this build has the path and this CPU can run it.
bool trialPathAvailable(TrialPath path);
// The path ordinary sources of the mode use: the quickest of the available ones as timed by
// measureFastestTrialPath at the first call, once per process.
TrialPath bestTrialPath(bool exact);
// Times every available path's kernel of the mode on a short run (about a millisecond for
// both modes together) and returns the quickest; each call measures anew.
TrialPath measureFastestTrialPath(bool exact);
const char *trialPathName(TrialPath path);

// countSuccesses on the given path, which must be available.
std::int64_t countSuccessesOn(RandomSource &source, TrialPath path, std::int64_t n, double p);
// Makes the source's countSuccesses (and that of its copies) use the given path; one
// this CPU cannot run leaves the mode's best.
void setTrialPath(RandomSource &source, TrialPath path);
