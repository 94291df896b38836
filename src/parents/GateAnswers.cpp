#include "parents/GateAnswers.h"

#include <algorithm>
#include <map>

#include "platform/core/Random.h"

using engine::Random;

namespace gate_answers {
namespace {

struct Sides {
    std::vector<int> below, above;  // numbers of the right answer's length near it, smaller and larger
};

Sides Near(int result) {
    const int shortest = result < 10 ? 0 : 10, longest = result < 10 ? 9 : 99;
    Sides s;
    for (int n = std::max(shortest, result - kNear); n <= std::min(longest, result + kNear); ++n) {
        if (n < result) s.below.push_back(n);
        if (n > result) s.above.push_back(n);
    }
    return s;
}

// The places a right answer can take with `count` wrong answers around it.
std::vector<int> Possible(int result, int count) {
    const Sides s = Near(result);
    std::vector<int> places;
    for (int b = 0; b <= count; ++b)
        if (b <= static_cast<int>(s.below.size()) && count - b <= static_cast<int>(s.above.size())) places.push_back(b);
    return places;
}

// One factor for each place, found once by iterative proportional fitting over the 100 pairs of
// factors: with each question's possible places weighted by them, every place comes up equally
// often over all questions.
const std::vector<double>& PlaceFactors(int count) {
    static std::map<int, std::vector<double>> found;
    auto [it, fresh] = found.try_emplace(count);
    std::vector<double>& factor = it->second;
    if (!fresh) return factor;
    factor.assign(static_cast<size_t>(count) + 1, 1.0);
    for (int round = 0; round < 200; ++round) {
        std::vector<double> share(factor.size(), 0.0);
        for (int a = 0; a < 10; ++a)
            for (int b = 0; b < 10; ++b) {
                const std::vector<int> places = Possible(a * b, count);
                double sum = 0;
                for (int p : places) sum += factor[static_cast<size_t>(p)];
                for (int p : places) share[static_cast<size_t>(p)] += factor[static_cast<size_t>(p)] / sum / 100.0;
            }
        for (size_t p = 0; p < factor.size(); ++p)
            if (share[p] > 0) factor[p] *= 1.0 / static_cast<double>(factor.size()) / share[p];
    }
    return factor;
}

// `n` different numbers of `from`, in the order drawn.
std::vector<int> Draw(std::vector<int> from, int n) {
    std::vector<int> out;
    for (int k = 0; k < n && !from.empty(); ++k) {
        const int i = Random::Range(0, static_cast<int>(from.size()));
        out.push_back(from[static_cast<size_t>(i)]);
        from.erase(from.begin() + i);
    }
    return out;
}

}  // namespace

std::vector<double> PlaceOdds(int result, int count) {
    std::vector<double> odds(static_cast<size_t>(std::max(count, 0)) + 1, 0.0);
    if (count < 0) return odds;
    const std::vector<double>& factor = PlaceFactors(count);
    double sum = 0;
    for (int p : Possible(result, count)) sum += factor[static_cast<size_t>(p)];
    for (int p : Possible(result, count)) odds[static_cast<size_t>(p)] = factor[static_cast<size_t>(p)] / sum;
    return odds;
}

std::vector<int> WrongAnswers(int result, int count) {
    if (count <= 0) return {};
    const Sides s = Near(result);
    const std::vector<double> odds = PlaceOdds(result, count);
    int below = -1;
    float pick = Random::Range(0.0f, 1.0f);
    for (size_t p = 0; p < odds.size(); ++p) {
        if (odds[p] <= 0) continue;
        below = static_cast<int>(p);  // the last possible place takes what rounding leaves
        if ((pick -= static_cast<float>(odds[p])) < 0) break;
    }
    if (below < 0) {  // not enough numbers of its length on either side: as many as there are
        std::vector<int> all = s.below;
        all.insert(all.end(), s.above.begin(), s.above.end());
        return Draw(all, count);
    }
    std::vector<int> wrong = Draw(s.below, below);
    for (int n : Draw(s.above, count - below)) wrong.push_back(n);
    // In a random order, so that where each one lands says nothing either.
    for (size_t i = wrong.size(); i > 1; --i) std::swap(wrong[i - 1], wrong[static_cast<size_t>(Random::Range(0, static_cast<int>(i)))]);
    return wrong;
}

}  // namespace gate_answers
