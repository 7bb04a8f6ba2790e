// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaneCharacters.h"

#include <algorithm>

#include "TMemo.h"
#include "Utf8.h"

namespace tally {

PaneCharacters::PaneCharacters(TMemo& pane)
    : pane_(pane),
      edits_(QObject::connect(&pane, &TMemo::edited, &pane,
                              [this](std::intptr_t position, auto, auto) { changedAt(position); })),
      documents_(
          QObject::connect(&pane, &TMemo::documentShown, &pane, [this] { before_.clear(); })) {}

PaneCharacters::~PaneCharacters() {
    QObject::disconnect(edits_);
    QObject::disconnect(documents_);
}

void PaneCharacters::changedAt(std::intptr_t position) {
    // The counts before the block that holds the edit stay.
    before_.resize(
        std::min<std::size_t>(before_.size(), static_cast<std::size_t>(blockOf(position)) + 1));
}

std::intptr_t PaneCharacters::blockOf(std::intptr_t position) {
    return pane_.call(TMemo::SCI_LINEFROMPOSITION, static_cast<std::uintptr_t>(position)) /
           kBlockLines;
}

std::intptr_t PaneCharacters::lastBlock() {
    return (pane_.call(TMemo::SCI_GETLINECOUNT) - 1) / kBlockLines;
}

std::intptr_t PaneCharacters::blockStart(std::intptr_t block) {
    return pane_.call(TMemo::SCI_POSITIONFROMLINE,
                      static_cast<std::uintptr_t>(block * kBlockLines));
}

std::intptr_t PaneCharacters::charactersIn(std::intptr_t start, std::intptr_t end) {
    return static_cast<std::intptr_t>(characterStarts(pane_.utf8Range(start, end)));
}

void PaneCharacters::countTo(std::intptr_t block) {
    const std::intptr_t last = lastBlock();
    if (before_.empty()) {
        before_.push_back(0);
    }
    for (auto next = static_cast<std::intptr_t>(before_.size()); next <= std::min(block, last);
         ++next) {
        before_.push_back(before_.back() + charactersIn(blockStart(next - 1), blockStart(next)));
    }
}

std::intptr_t PaneCharacters::offsetOf(std::intptr_t position) {
    pane_.settleEdit();  // the counts after an edit made by a call are made again
    const std::intptr_t block = blockOf(position);
    countTo(block);
    return before_[static_cast<std::size_t>(block)] + charactersIn(blockStart(block), position);
}

std::intptr_t PaneCharacters::positionOf(std::intptr_t offset) {
    pane_.settleEdit();
    // The block that holds it: counted on until one starts past it, or the text ends.
    const std::intptr_t last = lastBlock();
    countTo(0);
    while (before_.back() <= offset && static_cast<std::intptr_t>(before_.size()) <= last) {
        countTo(static_cast<std::intptr_t>(before_.size()));  // one block more
    }
    const auto after = std::upper_bound(before_.begin(), before_.end(), offset);
    const auto block = static_cast<std::intptr_t>(after - before_.begin()) - 1;
    // Within it, the byte that starts the character, or the block's end.
    const std::intptr_t start = blockStart(block);
    const std::intptr_t end =
        block < last ? blockStart(block + 1) : pane_.call(TMemo::SCI_GETLENGTH);
    const std::string_view bytes = pane_.utf8Range(start, end);
    std::intptr_t left = offset - before_[static_cast<std::size_t>(block)];
    std::size_t at = 0;
    for (; at < bytes.size(); ++at) {
        if ((static_cast<unsigned char>(bytes[at]) & 0xC0) != 0x80 && left-- == 0) {
            break;
        }
    }
    return start + static_cast<std::intptr_t>(at);
}

}  // namespace tally
