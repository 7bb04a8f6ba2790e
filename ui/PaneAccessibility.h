// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tally {

class TMemo;

// The editor's accessibility support counts the characters from the start of the text up to the
// caret on every repaint and every edit, which makes typing at the end of a large output take
// most of a second, and it places every character where the text's first one is. While no screen
// reader is active, a pane therefore has a plain accessible (role and name, no text interface);
// when one becomes active, every pane gets a full accessible of ours (PaneAccessible), which
// tells the reader of edits itself.
namespace PaneAccessibility {

// Called by each pane when it is made; the pane is followed until it goes.
void follow(TMemo& pane);

}  // namespace PaneAccessibility

}  // namespace tally
