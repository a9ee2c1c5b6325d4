/*
 * Keeps a running count of work against a limit, for one input and for each input that contains
 * it. The constructors fix the limit from the input's size, charge() adds to the count, and the
 * queries walk the same parent chain. The count never passes the limit, because it grows only
 * after a check, so limit minus used cannot wrap.
 */
#include "Foundation/WorkMeter.h"

#include <algorithm>

namespace vb {

// With the default budget, 1,000 bytes give 16,000 + 1,048,576 = 1,064,576.
std::uint64_t WorkMeter::Budget::limitFor(std::uint64_t inputSize) const {
  std::uint64_t limit = 0;
  if (__builtin_mul_overflow(inputSize, factor, &limit) || __builtin_add_overflow(limit, allowance, &limit))
    return UINT64_MAX;
  return limit;
}

WorkMeter::Exhausted::Exhausted(const std::string& input, std::uint64_t limit)
    : std::runtime_error(input + ": stopped reading: it takes more than " + std::to_string(limit) +
                         " bytes of work, more than its size can account for"),
      input(input) {}

WorkMeter::WorkMeter(std::string input, std::uint64_t inputSize) : WorkMeter(std::move(input), inputSize, Budget{}) {}

WorkMeter::WorkMeter(std::string input, std::uint64_t inputSize, Budget budget)
    : input_(std::move(input)), limit_(budget.limitFor(inputSize)) {}

WorkMeter::WorkMeter(std::string input, std::uint64_t inputSize, Budget budget, WorkMeter& parent)
    : WorkMeter(std::move(input), inputSize, budget) {
  parent_ = &parent;
}

// Cancellation and budget are checked along the whole chain before any count changes, so a refusal
// by a parent leaves the child's count as it was.
void WorkMeter::charge(std::uint64_t units) {
  for (const WorkMeter* meter = this; meter; meter = meter->parent_)
    if (meter->cancel_) meter->cancel_->throwIfCancelled();
  if (WorkMeter* out = exhaustedAlong(this, units)) {
    out->spent_ = true;
    throw Exhausted(out->input_, out->limit_);
  }
  for (WorkMeter* meter = this; meter; meter = meter->parent_) meter->used_ += units;
}

void WorkMeter::allow(std::uint64_t units) {
  for (WorkMeter* meter = this; meter; meter = meter->parent_)
    if (__builtin_add_overflow(meter->limit_, units, &meter->limit_)) meter->limit_ = UINT64_MAX;
}

bool WorkMeter::fits(std::uint64_t units) const { return exhaustedAlong(this, units) == nullptr; }

std::uint64_t WorkMeter::left() const {
  std::uint64_t left = UINT64_MAX;
  // Once a spent meter sets the result to 0, the minimum keeps it there for the parents that
  // follow.
  for (const WorkMeter* meter = this; meter; meter = meter->parent_)
    left = meter->spent_ ? 0 : std::min(left, meter->limit_ - meter->used_);
  return left;
}

bool WorkMeter::isSpent() const {
  for (const WorkMeter* meter = this; meter; meter = meter->parent_)
    if (meter->spent_) return true;
  return false;
}

}  // namespace vb
