// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaObject>
#include <cstdint>
#include <vector>

namespace tally {

class TMemo;

// Character offsets of the byte positions of a pane's text, which a screen reader counts in.
// The characters before each block of lines are kept, from the text's start up to the first
// block an edit touched since; a question past it counts the blocks between, at memory speed.
// The editor's own index follows every line of every edit instead: with it, undoing the delete
// of 32 MB held the window 0.14 s, where it takes 0.04 s without.
// It follows the pane's edits itself; made before its users connect to the pane, it hears of
// each edit before they do.
class PaneCharacters {
public:
    explicit PaneCharacters(TMemo& pane);
    ~PaneCharacters();
    PaneCharacters(const PaneCharacters&) = delete;
    PaneCharacters& operator=(const PaneCharacters&) = delete;

    std::intptr_t offsetOf(std::intptr_t position);
    // The position of the character at `offset`, from 0 to the text's count of characters.
    std::intptr_t positionOf(std::intptr_t offset);

private:
    static constexpr std::intptr_t kBlockLines = 256;

    // An edit at `position` changed the counts from its line on.
    void changedAt(std::intptr_t position);
    // The block of lines that holds `position`, and the text's last.
    std::intptr_t blockOf(std::intptr_t position);
    std::intptr_t lastBlock();
    std::intptr_t blockStart(std::intptr_t block);
    // Counts the blocks up to `block`, and no further than the text's last block.
    void countTo(std::intptr_t block);
    std::intptr_t charactersIn(std::intptr_t start, std::intptr_t end);

    TMemo& pane_;
    QMetaObject::Connection edits_;
    QMetaObject::Connection documents_;
    // The characters before each counted block.
    std::vector<std::intptr_t> before_;
};

}  // namespace tally
