#pragma once
// The work that reading one untrusted input may take. The caller hands a meter to the
// reader; the reader charges to it every byte it produces, decompresses or keeps, and one
// unit for every step of a loop whose length the input controls. The budget is a multiple
// of the input's size plus a small allowance, so no small input can make a reader
// produce or hold far more than it is; a reader that meets the same stored bytes twice
// (a shared chain, a member named twice) pays for each copy.
//
// The budget is checked here and only here: charge() throws Exhausted, whose text names
// the input, and every later charge throws again, so a reader that catches its own
// failures per item still ends. What a reader already produced is kept or dropped as
// that reader's error rules say.
//
// A meter for a part of an input (one message of a store, one attachment of a message)
// may name a parent: each charge counts against both, so the parts share the whole's
// budget as well as their own. A meter is used by one thread at a time; a parent must
// outlive its children.
//
// A meter may also carry the cancellation token of the operation that reads: every charge
// then looks at it, so a long read stops within one step of Cancel, wherever it is.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "Foundation/CancellationToken.h"

namespace vb {

class WorkMeter {
 public:
  struct Budget {
    std::uint64_t factor = 16;
    std::uint64_t allowance = std::uint64_t{1} << 20;

    // factor × inputSize + allowance, saturating instead of wrapping.
    std::uint64_t limitFor(std::uint64_t inputSize) const;
  };

  class Exhausted : public std::runtime_error {
   public:
    // what(): "<input>: stopped reading: it takes more than <limit> bytes of work, more
    // than its size can account for".
    Exhausted(const std::string& input, std::uint64_t limit);
    std::string input;
  };

  // A budget of budget.limitFor(inputSize) for the input called `input` (a file name, or
  // a description such as "attachment “x.pdf”" when there is no file).
  WorkMeter(std::string input, std::uint64_t inputSize);  // the default budget
  WorkMeter(std::string input, std::uint64_t inputSize, Budget budget);
  WorkMeter(std::string input, std::uint64_t inputSize, Budget budget, WorkMeter& parent);
  WorkMeter(const WorkMeter&) = delete;
  WorkMeter& operator=(const WorkMeter&) = delete;

  // Charges `units` here and to every parent. Throws Exhausted (naming the meter whose
  // budget ran out) when they do not fit; nothing is charged then, and the meter that ran
  // out stays spent. Throws OperationCancelled, charging nothing, once the token of this
  // meter or of a parent is cancelled.
  void charge(std::uint64_t units);
  // Every later charge here (and in the children) looks at `cancel`.
  void stopWhen(CancellationToken cancel) { cancel_ = std::move(cancel); }
  // Whether charge(units) would succeed.
  bool fits(std::uint64_t units) const;
  // Raises the budget here and in every parent by `units`, saturating. A reader that lists
  // the items of its input (MIME parts, addresses) grants each item it keeps a fixed
  // allowance beside the input's bytes, up to a count it bounds itself: a small item costs
  // far more than its bytes, and a budget made of bytes alone would refuse ordinary inputs
  // of many small items. A spent meter stays spent.
  void allow(std::uint64_t units);

  bool isSpent() const;
  // What can still be charged here and to every parent; 0 once spent.
  std::uint64_t left() const;
  std::uint64_t limit() const { return limit_; }
  std::uint64_t used() const { return used_; }
  const std::string& input() const { return input_; }

 private:
  // The first meter from `from` up through its parents that cannot take `units`.
  template <class Meter>
  static Meter* exhaustedAlong(Meter* from, std::uint64_t units) {
    for (Meter* meter = from; meter; meter = meter->parent_)
      if (meter->spent_ || units > meter->limit_ - meter->used_) return meter;
    return nullptr;
  }

  std::string input_;
  std::uint64_t limit_;
  std::uint64_t used_ = 0;
  bool spent_ = false;
  WorkMeter* parent_ = nullptr;
  std::optional<CancellationToken> cancel_;
};

}  // namespace vb
