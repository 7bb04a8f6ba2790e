// SPDX-License-Identifier: GPL-3.0-or-later
#include "BlockRun.h"

#include <algorithm>
#include <cstdlib>

#include "IntegerText.h"

namespace tally {
namespace {

// Made one at a time, passes that cannot start a block yet are looked at again after this many.
constexpr std::int32_t kPassesBetweenLooks = 4096;

}  // namespace

std::optional<BlockRun> BlockRun::of(RunCounters& counters, const PassTemplate& pass) {
    // A block has at least ten passes and the last one of each kind may be shorter; values
    // drawn anew each pass follow no block.
    if (counters.draws() || pass.sizeBound(counters.values()) * 11 > kBlockBytes) {
        return std::nullopt;
    }
    std::vector<const RunCounters::Counter*> counterAt(counters.values().size());
    for (const RunCounters::Counter& counter : counters.counters()) {
        counterAt[counter.slot()] = &counter;
    }
    std::vector<Shown> shown;
    for (const PassTemplate::FieldPlace& place : pass.fieldPlaces()) {
        const RunCounters::Counter* counter = counterAt[place.position];
        if (counter != nullptr && std::none_of(shown.begin(), shown.end(), [&](const Shown& s) {
                return s.counter == counter;
            })) {
            shown.push_back({counter, {}});
        }
    }
    const bool oneStep = std::all_of(shown.begin(), shown.end(), [&](const Shown& s) {
        return s.counter->steps().step == shown.front().counter->steps().step;
    });
    if (shown.empty() || !oneStep) {
        return std::nullopt;
    }
    return BlockRun(counters, pass, std::move(shown));
}

BlockRun::BlockRun(RunCounters& counters, const PassTemplate& pass, std::vector<Shown> shown)
    : counters_(&counters),
      pass_(&pass),
      shown_(std::move(shown)),
      step_(shown_.front().counter->steps().step) {}

std::int32_t BlockRun::passesBefore(std::int32_t left) {
    if (!offsetsHold()) {
        placeFields();
    }
    const std::int64_t first = shown_.front().counter->number();
    if (span_ == 1 || first < 0) {
        return std::min(left, kPassesBetweenLooks);
    }
    // Until the first counter's last digits next begin a block, or through the block they begin.
    const std::int64_t lead = leadOf(first);
    const std::int64_t stride = std::abs(std::int64_t{step_});
    const auto passes = static_cast<std::int32_t>((span_ - lead + stride - 1) / stride);
    if (lead >= stride || passes > left || !startsHere(lead, passes)) {
        return std::min(left, passes);
    }
    lead_ = lead;
    passes_ = passes;
    return 0;
}

bool BlockRun::offsetsHold() const {
    return std::all_of(shown_.begin(), shown_.end(), [](const Shown& shown) {
        return shown.counter->value().text.size() == shown.size;
    });
}

// The counters' sizes changed: a pass has another size and its fields other offsets, and the
// blocks made so far are of no use.
void BlockRun::placeFields() {
    blocks_.clear();
    for (Shown& shown : shown_) {
        shown.offsets.clear();
        shown.size = shown.counter->value().text.size();
    }
    for (const PassTemplate::FieldPlace& place : pass_->fieldPlaces()) {
        for (Shown& shown : shown_) {
            if (shown.counter->slot() == place.position) {
                shown.offsets.push_back(place.offset);
            }
        }
    }
    passBytes_ = pass_->passSize();
    // As many last digits as all the kinds of block together have room for, below each
    // counter's highest digit, with at least ten passes a block.
    const std::size_t shortest =
        std::min_element(shown_.begin(), shown_.end(), [](const Shown& a, const Shown& b) {
            return a.size < b.size;
        })->size;
    const std::int64_t stride = std::abs(std::int64_t{step_});
    span_ = 1;
    lowDigits_ = 0;
    std::int64_t span = 10;
    for (std::size_t digits = 1; digits < shortest; ++digits, span *= 10) {
        if (static_cast<std::uint64_t>(span + stride) * passBytes_ > kBlockBytes) {
            break;
        }
        if (span >= 10 * stride) {
            span_ = span;
            lowDigits_ = digits;
        }
    }
}

// Counting up, the last digits as they stand; counting down, how far below their highest they
// are: either way a block starts where this is less than the step.
std::int64_t BlockRun::leadOf(std::int64_t number) const {
    const std::int64_t low = number % span_;
    return step_ > 0 ? low : span_ - 1 - low;
}

// Every shown counter is at the same last digits, shows its number's decimal text with digits
// above them, and goes through the block without a wrap.
bool BlockRun::startsHere(std::int64_t lead, std::int32_t passes) const {
    return std::all_of(shown_.begin(), shown_.end(), [&](const Shown& shown) {
        const RunCounters::Counter& counter = *shown.counter;
        const std::int64_t number = counter.number();
        const std::int64_t last = number + std::int64_t{step_} * (passes - 1);
        const std::int64_t end = counter.steps().last();
        return counter.canonical() && number >= span_ && leadOf(number) == lead &&
               (step_ > 0 ? last <= end : last >= end);
    });
}

BlockRun::Block* BlockRun::known(std::int64_t lead) {
    const auto block = std::find_if(blocks_.begin(), blocks_.end(),
                                    [&](const Block& made) { return made.lead == lead; });
    return block == blocks_.end() ? nullptr : &*block;
}

std::vector<std::string> BlockRun::highDigits() const {
    std::vector<std::string> highs;
    for (const Shown& shown : shown_) {
        highs.emplace_back(shown.counter->value().text.substr(0, shown.size - lowDigits_));
    }
    return highs;
}

// Writes over the higher digits that changed since the block was last written, in every pass:
// mostly one digit, a byte at a fixed stride.
void BlockRun::rewriteHighDigits(Block& block) const {
    for (std::size_t n = 0; n < shown_.size(); ++n) {
        const std::string_view now =
            shown_[n].counter->value().text.substr(0, block.highs[n].size());
        std::string& before = block.highs[n];
        const auto from = static_cast<std::size_t>(
            std::mismatch(before.begin(), before.end(), now.begin()).first - before.begin());
        if (from == now.size()) {
            continue;
        }
        for (const std::size_t offset : shown_[n].offsets) {
            char* at = block.bytes.data() + offset + from;
            const char* end = at + blockBytes();
            if (from + 1 == now.size()) {
                for (; at < end; at += passBytes_) {
                    *at = now.back();
                }
            } else {
                for (; at < end; at += passBytes_) {
                    std::memcpy(at, now.data() + from, now.size() - from);
                }
            }
        }
        before.assign(now);
    }
}

// Whether every pass of `block` shows each counter's value at that pass: a debug build's check
// of every block written over.
bool BlockRun::showsCounters(const Block& block) const {
    for (std::int32_t pass = 0; pass < passes_; ++pass) {
        const char* bytes = block.bytes.data() + static_cast<std::size_t>(pass) * passBytes_;
        for (const Shown& shown : shown_) {
            const std::string text =
                integerText(static_cast<std::int32_t>(shown.counter->number() + step_ * pass));
            for (const std::size_t offset : shown.offsets) {
                if (std::string_view(bytes + offset, shown.size) != text) {
                    return false;
                }
            }
        }
    }
    return true;
}

}  // namespace tally
