// SSE2 kernels (the x86-64 baseline): four MT words per vector.

#include "trial_kernel_table.h"

#include <emmintrin.h>

namespace trialkernel {
namespace {

constexpr int kWords = 4;

// One step of the MT recurrence in four lanes: the far word, xored with the joined word y shifted
// right by one, and with the matrix constant where y is odd. The oddness can be read from next
// because y takes its low bits from there.
__m128i twist(__m128i current, __m128i next, __m128i far)
{
    const __m128i y = _mm_or_si128(_mm_and_si128(current, _mm_set1_epi32(int(kMtUpper))),
                                   _mm_and_si128(next, _mm_set1_epi32(int(kMtLower))));
    // All ones where the next word is odd.
    const __m128i odd = _mm_srai_epi32(_mm_slli_epi32(next, 31), 31);
    return _mm_xor_si128(_mm_xor_si128(far, _mm_srli_epi32(y, 1)),
                         _mm_and_si128(odd, _mm_set1_epi32(int(kMtMatrix))));
}

__m128i temper(__m128i y)
{
    // Each step works on the result of the one before, so their order matters.
    y = _mm_xor_si128(y, _mm_srli_epi32(y, 11));
    y = _mm_xor_si128(y, _mm_and_si128(_mm_slli_epi32(y, 7), _mm_set1_epi32(int(kMtTemperB))));
    y = _mm_xor_si128(y, _mm_and_si128(_mm_slli_epi32(y, 15), _mm_set1_epi32(int(kMtTemperC))));
    return _mm_xor_si128(y, _mm_srli_epi32(y, 18));
}

// Unsigned w < threshold as a signed compare of both with the top bit flipped:
// all ones where true, so subtracting it counts.
__m128i below(__m128i words, __m128i flippedThreshold)
{
    return _mm_cmpgt_epi32(flippedThreshold, _mm_xor_si128(words, _mm_set1_epi32(INT32_MIN)));
}

std::int64_t laneSum32(__m128i counts)
{
    // Lanes are read as unsigned and the first is widened to 64 bits, so the additions cannot wrap
    // at 32.
    std::uint32_t lanes[kWords];
    _mm_storeu_si128(reinterpret_cast<__m128i *>(lanes), counts);
    return std::int64_t{lanes[0]} + lanes[1] + lanes[2] + lanes[3];
}

template <bool Count>
std::int64_t refill(std::uint32_t *words, std::uint32_t threshold)
{
    const __m128i flipped = _mm_set1_epi32(int(threshold ^ kMtUpper));
    __m128i counts = _mm_setzero_si128();
    auto at = [words](int i) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(words + i)); };
    auto put = [words](int i, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i *>(words + i), v); };
    int i = 0;
    // Works in place: the load at i + 1 must come before the store at i, as it needs the old
    // words.
    for (; i < kMtSplit; i += kWords) {
        const __m128i fresh = twist(at(i), at(i + 1), at(i + kMtShift));
        put(i, fresh);
        // Repeats the new first words past the end, so the array needs kWords spare places. With
        // MT19937's 624 words and shift 397, the block at 224 reads far words 621 to 624, and the
        // block at 620 reads next words 621 to 624; in both, word 624 must be the new word 0.
        if (i == 0)
            put(kMtSize, fresh);
        // Only the count sees tempered values; the array keeps the raw state.
        if (Count)
            counts = _mm_sub_epi32(counts, below(temper(fresh), flipped));
    }
    for (; i < kMtSize; i += kWords) {
        const __m128i fresh = twist(at(i), at(i + 1), at(i - kMtSplit));
        put(i, fresh);
        if (Count)
            counts = _mm_sub_epi32(counts, below(temper(fresh), flipped));
    }
    return Count ? laneSum32(counts) : 0;
}

void mtRefill(std::uint32_t *words)
{
    refill<false>(words, 0);
}

std::int64_t mtRefillCount(std::uint32_t *words, std::uint32_t threshold)
{
    return refill<true>(words, threshold);
}

std::int64_t mtCount(const std::uint32_t *words, int begin, int end, std::uint32_t threshold)
{
    const __m128i flipped = _mm_set1_epi32(int(threshold ^ kMtUpper));
    __m128i counts = _mm_setzero_si128();
    int i = begin;
    // Whole vectors only, the rest goes to the scalar count: for 5 to 15, vectors start at 5 and
    // 9, leaving words 13 and 14.
    for (; i + kWords <= end; i += kWords) {
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i *>(words + i));
        counts = _mm_sub_epi32(counts, below(temper(w), flipped));
    }
    return laneSum32(counts) + mtCountScalar(words, i, end, threshold);
}

} // namespace

const Kernels kSse2Kernels = {mtRefill, mtRefillCount, mtCount, lcgCountScalar};

} // namespace trialkernel
