// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractSpinBox>
#include <cstdint>

namespace tally {

// A whole-number field with arrow buttons. Its text is what the user typed, checked only when it
// is read: a text that is no 32-bit number reads as the minimum. Minimum equal to maximum means
// no bounds at all.
class TSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
    // What Qt's spin-box accessible reads and sets for a screen reader: the value, its bounds (the
    // 32-bit limits where there are none, or the least its owner keeps) and its step; a change of
    // value is announced.
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY changed)
    Q_PROPERTY(int minimum READ minimum)
    Q_PROPERTY(int maximum READ maximum)
    Q_PROPERTY(int stepSize READ singleStep)

public:
    explicit TSpinEdit(QWidget* parent = nullptr);

    void setMinValue(std::int32_t minimum) { minimum_ = minimum; }
    void setMaxValue(std::int32_t maximum) { maximum_ = maximum; }
    // The least value the field's owner keeps in it, told to a screen reader as the minimum
    // where the field itself has no bounds: the range dialog writes 0 over a negative value.
    void setLeastKept(std::int32_t least) { leastKept_ = least; }

    std::int32_t value() const;
    void setValue(std::int32_t value);

    std::int32_t minimum() const { return bounded() ? minimum_ : leastKept_; }
    std::int32_t maximum() const { return bounded() ? maximum_ : INT32_MAX; }
    static int singleStep() { return 1; }

    void stepBy(int steps) override;

signals:
    // Every change of the text: typed, pasted, cut, stepped or written by the program.
    void changed();

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool bounded() const { return minimum_ != maximum_; }
    std::int32_t clamped(std::int64_t value) const;
    static bool isAcceptedText(const QString& text);

    std::int32_t minimum_ = 0;
    std::int32_t maximum_ = 0;
    std::int32_t leastKept_ = INT32_MIN;
    // Coming back to the window restores the caret where it was instead of selecting all.
    bool leftWithWindow_ = false;
};

}  // namespace tally
