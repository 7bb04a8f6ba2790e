// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Counters.h"
#include "Digits.h"
#include "DrawnValue.h"
#include "FieldValue.h"
#include "IntegerText.h"
#include "PaddedText.h"
#include "RangeEntry.h"
#include "SteppedRange.h"
#include "ValueRange.h"

namespace tally {

class CounterTable;

// The counters of one run, kept as numbers beside their texts so that stepping them costs a few
// nanoseconds instead of a table search, a parse and a new string each. Each range is read once,
// when the run is made, so a range that no step can read is known before the first pass.
// storeInTable() gives the table the state the run reached.
//
// A range counts by its step: a positive one up to the end, a negative one down to it, and
// either wraps to the start before it would pass the end. A start that is not plain decimal
// («007») is shown as it stands, at first and after every wrap.
class RunCounters {
public:
    // Builds `table`, which must outlive this object, from `ranges`; `seed` gives the values
    // drawn from them.
    RunCounters(CounterTable& table, std::vector<CounterRange> ranges, std::uint64_t seed = 0);

    // The table's values by position, as the fields of a pass see them. Each points at the
    // value's own storage, so stepping a counter changes what its fields read with no copying.
    const std::vector<const FieldValue*>& values() const { return slots_; }

    // The numbers each table position holds in the run: a counter's from its start to its end,
    // whichever way it counts, and another value's its own; none where a value is no number.
    std::vector<ValueRange> valueRanges() const;

    // Steps every counter once, wrapping each to its start after its end, and with `Draws`
    // draws the next pass's values, as a run that draws() must; without `InPlace`, writing each
    // counter's text anew. The caller chooses `Draws` once for many passes: asked each pass,
    // whether there are draws cost 3 instructions a pass of a run with none.
    template <bool InPlace = true, bool Draws = false>
    void advance() {
        for (Counter& counter : counters_) {
            counter.step<InPlace>();
        }
        if constexpr (Draws) {
            drawFor<InPlace>(pass_ + 1);
        }
    }

    // Where values() holds `draw`'s values drawn from the counter at table position
    // `position`, added on the first ask: ^?N^ and ^~N^ name them, `asText` where a field shows
    // the value's text as it stands. None where no counter stands there. Before the run's first
    // pass.
    std::optional<std::size_t> drawnAt(std::size_t position, draws::Draw draw, bool asText);

    // Whether any value is drawn: a pass then differs from the next in more than its counters.
    bool draws() const { return !drawn_.empty(); }

    // The first range text no step can read: a run stops with the conversion error after its
    // first pass and step, which steps only the counters before that range. Nothing where every
    // counter steps.
    const std::optional<std::string>& unreadable() const { return unreadable_; }

    // Takes `steps` steps at once, as `steps` calls of advance() would: each counter's text is
    // written anew.
    void advanceBy(std::int64_t steps) {
        for (Counter& counter : counters_) {
            counter.skip(steps);
        }
        drawFor<true>(pass_ + static_cast<std::uint64_t>(steps));
    }

    // Gives the table the counters' values. The last act of a run: restart() does not undo it.
    void storeInTable();

    // Puts the counters back at their starts, and the draws at the first pass's.
    void restart();

    class Counter {
    public:
        // `start` is followed by kCopyPadding bytes that may be read, and stays where it is.
        Counter(std::size_t range, std::size_t slot, std::string_view start, SteppedRange steps);
        // The current value points into the counter itself, so it stays where it was made.
        Counter(const Counter&) = delete;
        Counter& operator=(const Counter&) = delete;

        std::size_t range() const { return rangeNumber_; }
        std::size_t slot() const { return slot_; }
        const FieldValue& value() const { return current_; }

        const SteppedRange& steps() const { return range_; }
        std::int32_t number() const { return value_; }
        // Whether its text is its number's decimal text, which a start's own text («007») is not.
        bool canonical() const { return canonical_; }

        ValueRange reach() const {
            return ValueRange::of(range_.from).hull(ValueRange::of(range_.last()));
        }
        // Up or down by the counter's step. A plain decimal number that stays out of the
        // negatives changes in place, from its last digit as far as the carry or borrow reaches
        // (the last digit alone for most steps); any other is written anew (bench/EngineBench.cpp,
        // InPlaceSaving/CounterDigits). Without `InPlace`, every step writes the text anew.
        template <bool InPlace>
        void step() {
            if (range_.endsAt(value_)) {
                wrap();
            } else {
                const std::int32_t next = range_.after(value_);
                const bool inPlace = InPlace && canonical_ && value_ >= 0 && next >= 0;
                value_ = next;
                if (!inPlace) {
                    writeDigits();
                } else if (!moveLastSymbol(digits_ + kDigits, '0', 10, range_.step)) {
                    // Most steps end at the last digit; this one carries or borrows.
                    carryDigits(range_.step);
                }
                assert(current_.text == integerText(value_));
            }
            current_.number = value_;
        }

        // Takes `steps` steps at once, wrapping as step() does.
        void skip(std::int64_t steps);

    private:
        void wrap() {
            value_ = range_.from;
            setText(startText_, startCanonical_);
        }

        void setText(std::string_view text, bool canonical);
        void writeDigits();

        void carryDigits(std::int64_t amount);

        std::size_t rangeNumber_;
        std::size_t slot_;
        std::int32_t value_;
        SteppedRange range_;
        std::string_view startText_;
        bool startCanonical_;
        // The current text ends at kDigits, so that a carry can grow it to the left; the padding
        // after it lets the lines copy it with a fixed-size move.
        static constexpr std::size_t kDigits = 16;
        char digits_[kDigits + kCopyPadding] = {};
        std::size_t size_ = 0;
        FieldValue current_;
        // False while the text is the start's own, which need not be plain decimal.
        bool canonical_ = false;
    };

    // The counters of the run, in the order of their ranges.
    const std::deque<Counter>& counters() const { return counters_; }

private:
    // `Ahead` as DrawnValue::drawFor() takes it; inline, and chosen once (bench/figures.md).
    template <bool Ahead>
    void drawFor(std::uint64_t pass) {
        pass_ = pass;
        for (const std::unique_ptr<DrawnValue>& drawn : drawn_) {
            drawn->drawFor<Ahead>(pass);
        }
    }

    CounterTable& table_;
    std::vector<CounterRange> ranges_;
    std::vector<std::optional<std::size_t>> counterPlaces_;  // each range's counter in the table
    // The first text that no step can read, and how many ranges come before its own: theirs
    // are the counters that step.
    std::optional<std::string> unreadable_;
    std::size_t steppingRanges_ = 0;
    PaddedText texts_;  // the table's values one after another, each view padded by the next
    std::vector<FieldValue> values_;
    // A deque, as a counter's value points into the counter: adding one moves none.
    std::deque<Counter> counters_;
    // The values drawn, in the order first asked for, each after the table's in values(), and
    // each where it was made for the same reason. Each table position's draws by kind, plus one
    // (0 for none).
    std::uint64_t seed_;
    std::vector<std::unique_ptr<DrawnValue>> drawn_;
    std::vector<std::size_t> drawnIndex_;
    std::uint64_t pass_ = 0;  // whose values are drawn
    std::vector<const FieldValue*> slots_;
};

}  // namespace tally
