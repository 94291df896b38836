#pragma once
#include <vector>

// The wrong answers the parental gate offers beside the right one. They look like it: as many
// digits, near it (within kNear), all different from it and from each other, so that no answer
// stands out by its length or as the odd one. Where the right answer stands among them is drawn so
// that, over all the gate's questions, it is the smallest, the second, ... or the largest equally
// often: an answer of 0 can only be the smallest (and 9, among one-digit answers, only the
// largest), so the places of the other answers are weighted to make up for them.
namespace gate_answers {

inline constexpr int kNear = 12;

// `count` wrong answers for the product `result` of two factors from 0 to 9, in a random order.
// Fewer when there are not that many numbers of its length near it (never for count 3).
std::vector<int> WrongAnswers(int result, int count);

// How likely each place (the number of wrong answers smaller than the right one, 0 to count) is
// for `result`: the weights WrongAnswers draws with, for tests.
std::vector<double> PlaceOdds(int result, int count);

}  // namespace gate_answers
