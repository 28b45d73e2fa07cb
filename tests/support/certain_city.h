#pragma once

// Runs whose every trial is certain, so that every seed draws the same compartments.

#include "simulation.h"

// Nobody lives in the city, so no infection can take (at most S per period); every other
// probability is 0 or 100 %, which the exact mode decides without fail. Arrivals incubate,
// fall ill and worsen within a step each; the terminal cases are admitted the next step
// while beds last, the overflow waits, and everyone in hospital dies the step after.
// Only the activity draws (and the infectiousness that follows them) differ by seed.
inline SimulationInputs certainArrivals(int beds, int days)
{
    SimulationInputs in;
    in.peopleCount = 0;
    in.square = 500;
    in.hospitalCapacity = beds;
    in.illIncoming = 100;
    in.contPass = 100;
    in.contAct = 100;
    in.lethalityCured = 100;
    in.lethalityUncured = 0;
    in.cureHospProbability = 0;
    in.cureNonHospProbability = 0;
    in.detection = 0;
    in.days = days;
    in.exact = true;
    return in;
}

// Fifty beds, filled and overflowing, doubled from day 21 (first applied at day 22), with
// the panic rising by 5 % to 20 %.
inline SimulationInputs certainCity()
{
    SimulationInputs in = certainArrivals(50, 40);
    in.panicLimit = 20;
    in.panicGrow = 5;
    in.measures[BedDoubling] = {true, 21};
    return in;
}
