#include "epidemic_model.h"

#include <algorithm>

namespace {

// Hospital cure: intensive treatment, and a treatment that works (applied twice).
constexpr double kIntensiveTreatmentFactor = 1.4;
constexpr double kEffectiveTreatmentFactor = kIntensiveTreatmentFactor * kIntensiveTreatmentFactor;

// Social activity of a contact period.
constexpr double kConcertActivityFactor = 0.8;
constexpr double kSchoolActivityFactor = 0.8;
constexpr double kVenueActivityFactor = 0.9;
constexpr double kTransportStopActivityFactor = 0.65;
constexpr double kHomeQuarantineActivityFactor = 0.3;

// Infectiousness of the surroundings and contagiousness.
constexpr double kDisinfectionFactor = 0.8;
constexpr double kVaccineFactor = 0.4;

// Temperature checks raise the detection of active cases by this share.
constexpr double kTemperatureCheckBonus = 0.35;

// A first period this quiet counts as not recorded, and the second period takes its slot.
constexpr double kQuietActivity = 0.000001;

// Moves patients above the capacity out of hospital into the given compartment.
void sendOverflowTo(std::int32_t &hospitalised, std::int32_t &into, std::int32_t cap)
{
    if (hospitalised > cap) {
        into += hospitalised - cap;
        hospitalised = cap;
    }
}

// A trial loop over `from`: its successes move to `to`. Returns how many moved
// (never more than `from` held).
std::int32_t transfer(RandomSource &random, std::int32_t &from, std::int32_t &to, double p)
{
    const auto moved = static_cast<std::int32_t>(random.countSuccesses(from, p));
    from -= moved;
    to += moved;
    return moved;
}

} // namespace

EpidemicModel::EpidemicModel(bool exact) : random(exact) {}

EpidemicModel::EpidemicModel(const RandomSource &source) : random(source) {}

void EpidemicModel::applyMeasure(int id)
{
    switch (id) {
    case ArrivalQuarantine:
        arrivalQuarantine = true;
        break;
    case TemperatureChecks:
        temperatureChecks = true;
        break;
    case BorderClosure:
        borderClosed = true;
        break;
    case ConcertCancellation:
        concertsCancelled = true;
        break;
    case SchoolClosure:
        schoolsClosed = true;
        break;
    case VenueClosure:
        venuesClosed = true;
        break;
    case Disinfection:
        disinfection = true;
        break;
    case TransportStop:
        transportLevel = 1;
        break;
    case FullQuarantine:
        schoolsClosed = true;
        venuesClosed = true;
        concertsCancelled = true;
        borderClosed = true;
        // Home quarantine replaces the temperature checks.
        temperatureChecks = false;
        transportLevel = 2;
        break;
    case IntensiveTreatment:
        treatmentLevel = 1;
        break;
    case EffectiveTreatment:
        treatmentLevel = 2;
        break;
    case BedDoubling:
        bedsDoubled = true;
        break;
    case SecondBedDoubling:
        bedsDoubledAgain = true;
        break;
    case VirusTesting:
        virusTesting = true;
        break;
    case VaccineDevelopment:
        vaccine = true;
        break;
    default:
        break;
    }
}

int EpidemicModel::capacity() const
{
    return hospitalCapacity * (1 + bedsDoubled) * (1 + bedsDoubledAgain);
}

void EpidemicModel::step()
{
    // 1. Infected arrivals. The quarantine holds back one of them unless its draw is 0.
    if (!borderClosed) {
        const double u = random.uniform();
        const double arrived = static_cast<double>(incubating) + illIncoming
                               - u * static_cast<int>(arrivalQuarantine);
        // With no arrivals the quarantine has nobody to hold back: it must not take a
        // resident out of the city, or people would vanish.
        incubating = std::max(incubating, static_cast<std::int32_t>(arrived));
    }

    // 2. Cure in hospital.
    double cureFactor = 1.0;
    if (treatmentLevel == 1)
        cureFactor = kIntensiveTreatmentFactor;
    else if (treatmentLevel == 2)
        cureFactor = kEffectiveTreatmentFactor;
    recoveries += transfer(random, hospitalised, healthy, cureHospProbability * cureFactor);

    // 3. Death in hospital, among those still there.
    transfer(random, hospitalised, deaths, lethalityCured);

    // 4. Death in the terminal stage, waiting for a bed.
    transfer(random, terminal, deaths, lethalityUncured);

    // 5. End of incubation.
    transfer(random, incubating, active, contPass);

    // 6. Two contact periods of six hours.
    periodActivity[0] = periodActivity[1] = 0.0;
    periodInfectiousness[0] = periodInfectiousness[1] = 0.0;
    for (int period = 0; period < 2; ++period) {
        double e = random.uniform();
        if (concertsCancelled)
            e *= kConcertActivityFactor;
        if (schoolsClosed)
            e *= kSchoolActivityFactor;
        if (venuesClosed)
            e *= kVenueActivityFactor;
        if (transportLevel == 1)
            e *= kTransportStopActivityFactor;
        else if (transportLevel == 2)
            e *= kHomeQuarantineActivityFactor;

        // Patients in hospital and the dead meet nobody in the street.
        const std::int32_t inTown = healthy + incubating + active + terminal;
        double h = e * inTown / square;
        h *= 1.0 + panicLevel;
        if (disinfection)
            h *= kDisinfectionFactor;

        double pIncubating = contPass * h;
        double pActive = contAct * h;
        if (vaccine) {
            pIncubating *= kVaccineFactor;
            pActive *= kVaccineFactor;
        }

        const int slot = periodActivity[0] <= kQuietActivity ? 0 : 1;
        periodActivity[slot] = e;
        periodInfectiousness[slot] = h;

        // Each success is one contact that infects; nobody is infected twice.
        // Two statements: the incubating draws must come before the active and terminal ones.
        const std::int64_t fromIncubating = random.countSuccesses(incubating, pIncubating);
        const std::int64_t fromActive = random.countSuccesses(active + terminal, pActive);
        const std::int32_t infected = static_cast<std::int32_t>(
            std::min<std::int64_t>(fromIncubating + fromActive, healthy));
        incubating += infected;
        healthy -= infected;
    }

    // 7. Admission of the terminal stage while beds last.
    const std::int32_t cap = capacity();
    hospitalised += terminal;
    terminal = 0;
    sendOverflowTo(hospitalised, terminal, cap);

    // 8. Detection of active cases; those who find no bed go back to the incubating count.
    const double detectActive =
        (1.0 + kTemperatureCheckBonus * static_cast<int>(temperatureChecks)) * detection;
    transfer(random, active, hospitalised, detectActive);
    sendOverflowTo(hospitalised, incubating, cap);

    // 9. Virus tests find incubating cases too.
    if (virusTesting) {
        transfer(random, incubating, hospitalised, detection);
        sendOverflowTo(hospitalised, incubating, cap);
    }

    // 10. Worsening to the terminal stage.
    transfer(random, active, terminal, contPass);

    // 11. Recovery outside hospital, from every stage.
    // One statement per loop: the three loops draw in this order.
    recoveries += transfer(random, incubating, healthy, cureNonHospProbability);
    recoveries += transfer(random, active, healthy, cureNonHospProbability);
    recoveries += transfer(random, terminal, healthy, cureNonHospProbability);
}
