#pragma once

// Index of a countermeasure: selects its row on the measures tab, its caption
// and the switch that EpidemicModel::applyMeasure throws.
enum MeasureId : int {
    ArrivalQuarantine = 0,
    TemperatureChecks = 1,
    BorderClosure = 2,
    ConcertCancellation = 3,
    SchoolClosure = 4,
    VenueClosure = 5,
    Disinfection = 6,
    TransportStop = 7,
    FullQuarantine = 8,
    IntensiveTreatment = 9,
    EffectiveTreatment = 10,
    BedDoubling = 11,
    SecondBedDoubling = 12,
    VirusTesting = 13,
    VaccineDevelopment = 14,
};

constexpr int kMeasureCount = 15;
