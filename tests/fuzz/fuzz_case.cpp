/*
 * Decodes a byte string into one simulation run, executes that run under the invariant checker and
 * renders it as text. decodeFuzzCase pulls its values through a single ByteReader whose position
 * only moves forward, so the order of its statements is the input format: moving, adding or
 * dropping a read shifts the meaning of the bytes after it. runFuzzCase and describeFuzzCase work
 * only from the decoded FuzzCase, so the text names the values that were run, with the limit on
 * days already applied.
 */
#include "fuzz_case.h"

#include "run_invariants.h"

#include <algorithm>

namespace {

class ByteReader
{
public:
    ByteReader(const std::uint8_t *data, std::size_t size) : data(data), size(size) {}

    std::uint8_t byte() { return pos < size ? data[pos++] : 0; }

    // Builds the value from the lowest byte up. Each byte is widened to 64 bits before the shift,
    // which reaches 56 for the eight-byte seed and would not fit an int.
    std::uint64_t little(int bytes)
    {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= std::uint64_t{byte()} << (8 * i);
        return v;
    }

    int within(int lowest, int highest)
    {
        const std::uint8_t selector = byte();
        // Both ends count, so 0 to 25000000 gives 25000001 values and the modulo below can reach
        // the maximum too.
        const std::uint64_t range = std::uint64_t(std::int64_t{highest} - lowest) + 1;
        switch (selector % 4) {
        case 0:
            return lowest;
        case 1:
            return highest;
        case 2:
            return static_cast<int>(lowest + std::int64_t(little(4) % range));
        default:
            return std::min(highest, lowest + byte());
        }
    }

private:
    const std::uint8_t *data;
    std::size_t size;
    std::size_t pos = 0;
};

} // namespace

FuzzCase decodeFuzzCase(const std::uint8_t *data, std::size_t size)
{
    ByteReader in(data, size);
    FuzzCase c;
    SimulationInputs &f = c.inputs;
    f.peopleCount = in.within(0, 25000000);
    f.square = in.within(1, 30000000);
    f.hospitalCapacity = in.within(0, 1000000);
    f.panicLimit = in.within(0, 100);
    f.panicGrow = in.within(0, 100);
    f.illIncoming = in.within(0, 100);
    f.contPass = in.within(0, 100);
    f.contAct = in.within(0, 100);
    f.lethalityCured = in.within(0, 100);
    f.lethalityUncured = in.within(0, 100);
    f.cureHospProbability = in.within(0, 100);
    f.cureNonHospProbability = in.within(0, 100);
    f.detection = in.within(0, 100);
    f.days = 1 + in.byte() % kMaxFuzzDays;
    for (MeasureSchedule &m : f.measures) {
        const std::uint8_t b = in.byte();
        m.enabled = (b & 1) != 0;
        // The byte 21 (binary 10101) turns the measure on from day 11; 255 has 127 in its upper
        // seven bits and gives day 500.
        m.startDay = (b >> 1) == 127 ? 500 : 1 + (b >> 1);
    }
    f.exact = (in.byte() & 1) != 0;
    c.fastSeed = in.little(8);
    c.engineSeed = static_cast<std::uint32_t>(in.little(4));
    // Applied after the last read, so the size of the city does not change which bytes feed the
    // other values.
    if (f.peopleCount > kCheapPeople)
        f.days = std::min(f.days, kLargeCityDays);
    return c;
}

std::string runFuzzCase(const FuzzCase &c)
{
    return checkedRun(c.inputs, RandomSource(c.inputs.exact, c.fastSeed, c.engineSeed));
}

std::string describeFuzzCase(const FuzzCase &c)
{
    const SimulationInputs &f = c.inputs;
    std::string s = "people " + std::to_string(f.peopleCount) + ", square " +
                    std::to_string(f.square) + ", beds " + std::to_string(f.hospitalCapacity) +
                    ", panic " + std::to_string(f.panicGrow) + "/" + std::to_string(f.panicLimit) +
                    ", arrivals " + std::to_string(f.illIncoming) + ", %: " +
                    std::to_string(f.contPass) + " " + std::to_string(f.contAct) + " " +
                    std::to_string(f.lethalityCured) + " " + std::to_string(f.lethalityUncured) +
                    " " + std::to_string(f.cureHospProbability) + " " +
                    std::to_string(f.cureNonHospProbability) + " " + std::to_string(f.detection) +
                    ", days " + std::to_string(f.days) + (f.exact ? ", exact" : ", fast") +
                    ", measures:";
    for (int i = 0; i < kMeasureCount; ++i)
        if (f.measures[std::size_t(i)].enabled)
            s += " " + std::to_string(i) + "@" + std::to_string(f.measures[std::size_t(i)].startDay);
    s += ", seeds " + std::to_string(c.fastSeed) + "/" + std::to_string(c.engineSeed);
    return s;
}
