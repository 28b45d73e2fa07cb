#pragma once

#include "measure_id.h"
#include "random_source.h"

#include <cstdint>

// The whole state of one simulated city. Plain fields: the run writes the
// parameters from the form, then drives the city with applyMeasure and step.
class EpidemicModel
{
public:
    explicit EpidemicModel(bool exact);
    // Uses the given (typically explicitly seeded) random source.
    explicit EpidemicModel(const RandomSource &source);

    // Throws the switches of one countermeasure; an index outside 0..14 changes nothing.
    void applyMeasure(int id);
    // Advances the city by one half-day.
    void step();

    // Hospital beds after the doublings.
    int capacity() const;

    double contAct = 0.5;
    double contPass = 0.05;
    double lethalityCured = 0.01;
    double lethalityUncured = 0.2;
    double cureHospProbability = 0.1;
    double cureNonHospProbability = 0.01;
    double panicLevel = 0.0;
    double detection = 0.3;

    std::int32_t healthy = 100000;
    std::int32_t incubating = 0;
    std::int32_t active = 0;
    std::int32_t terminal = 0;
    std::int32_t square = 80000;
    std::int32_t hospitalised = 0;
    // Recoveries repeat (there is no immunity), so over a long run of a large city
    // they pass 2^31: 64 bits.
    std::int64_t recoveries = 0;
    std::int32_t deaths = 0;
    std::int32_t hospitalCapacity = 2000;
    std::int32_t illIncoming = 3;

    bool arrivalQuarantine = false;
    bool temperatureChecks = false;
    bool borderClosed = false;
    bool concertsCancelled = false;
    bool bedsDoubled = false;
    bool bedsDoubledAgain = false;
    bool schoolsClosed = false;
    bool venuesClosed = false;
    bool disinfection = false;
    std::int32_t transportLevel = 0;
    std::int32_t treatmentLevel = 0;
    bool virusTesting = false;
    bool vaccine = false;

    RandomSource random;

    double periodActivity[2] = {0.0, 0.0};
    double periodInfectiousness[2] = {0.0, 0.0};
};
