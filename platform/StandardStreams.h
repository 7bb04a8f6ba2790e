// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tally {

// Readies the standard streams of a program that reads and writes bytes. A stream the program
// was started without stays unusable, so that reading or writing it fails as it should, yet no
// file the program opens can take its place. A write past a size limit fails instead of ending
// the program.
void prepareStandardStreams();

}  // namespace tally
