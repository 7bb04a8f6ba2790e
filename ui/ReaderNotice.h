// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace tally {

// Words for a screen reader that have no place on the screen of their own, such as a run's
// result or the tip at the caret: an invisible notification, which a reader speaks as it shows.
// A change of a focused control's name or description would be spoken too, but the toolkit's
// bridge hands the reader the control in place of the new text.
class ReaderNotice : public QWidget {
public:
    // `name` says what it tells of, until it first says something.
    ReaderNotice(QWidget* parent, const QString& name);

    void say(const QString& words);
};

}  // namespace tally
