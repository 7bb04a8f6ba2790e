// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAbstractScrollArea;

namespace tally {

// A screen reader lists a scrolling area's parts beside it: its viewport, and each scroll bar in
// the widget that holds it. Each is named after the area's own accessible name.
void nameScrollParts(QAbstractScrollArea& area);

}  // namespace tally
