// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

#include "PaddedText.h"

namespace tally {

// Where a run's output goes, a chunk at a time.
using OutputSink = std::function<void(std::string_view)>;

// A small buffer that is reused for the whole run: lines are written into it and it is handed to
// the sink whenever the next line might not fit, so the output is never held whole.
class ChunkedOutput {
public:
    // `largestWrite` is the most bytes one room() call asks for.
    ChunkedOutput(const OutputSink& sink, std::size_t largestWrite);

    // Room for `bytes` at the returned place, and kCopyPadding more that may be overwritten;
    // commit() says where the writing ended.
    char* room(std::size_t bytes) {
        if (capacity_ - size_ < bytes) {
            flush();
        }
        return buffer_.get() + size_;
    }
    // Bytes room() can give before it must flush.
    std::size_t spare() const { return capacity_ - size_; }

    void commit(const char* end) { size_ = static_cast<std::size_t>(end - buffer_.get()); }

    void flush();
    // After an error: hands over what was written unless the sink itself failed.
    void flushAfterError();

    // The fastest through a pipe, at a small peak (bench/figures.md).
    static constexpr std::size_t kChunkBytes = std::size_t{256} << 10u;

private:
    const OutputSink& sink_;
    std::size_t capacity_;
    std::unique_ptr<char[]> buffer_;
    std::size_t size_ = 0;
    bool sinkFailed_ = false;
};

}  // namespace tally
