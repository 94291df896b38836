#pragma once
// Runs many independent jobs in worker processes, so a long batch of whole-game runs (each with
// the engine's process-wide state to itself) uses every core. The workers are forked from this
// process before it makes any game of its own and take jobs from a shared queue, in order.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace play_test {

// The number of workers: BONERALLY_TEST_JOBS if set, else the machine's cores (at most 8).
int WorkerCount();

// Runs job(0) ... job(count - 1) in `workers` processes; each job returns its result as text. The
// result of a job whose worker died (a crash) is empty.
std::vector<std::optional<std::string>> RunInWorkerProcesses(size_t count, int workers,
                                                             const std::function<std::string(size_t)>& job);

}  // namespace play_test
