// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChunkedOutput.h"

#include <algorithm>

namespace tally {

ChunkedOutput::ChunkedOutput(const OutputSink& sink, std::size_t largestWrite)
    : sink_(sink),
      capacity_(std::max(kChunkBytes, largestWrite)),
      buffer_(std::make_unique_for_overwrite<char[]>(capacity_ + kCopyPadding)) {}

void ChunkedOutput::flush() {
    if (size_ == 0) {
        return;
    }
    // Set before the call so that it stays true if the sink throws: flushAfterError() then does
    // not hand the same bytes over again, as size_ is still unreset.
    sinkFailed_ = true;
    sink_(std::string_view(buffer_.get(), size_));
    sinkFailed_ = false;
    size_ = 0;
}

void ChunkedOutput::flushAfterError() {
    if (!sinkFailed_) {
        flush();
    }
}

}  // namespace tally
