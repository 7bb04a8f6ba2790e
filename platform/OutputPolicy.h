// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What OutputFile does with a target, decided from the facts the system reported: the one place
// where a target is refused, replaced or written in place, on every system.

#include <optional>

#include "OutputFileSystem.h"

namespace tally::outputsystem {

struct Plan {
    enum class Action {
        Refuse,     // before the run, with `refusal` as the reason
        Stream,     // through the stream the process was given
        InPlace,    // opened as `opening` says
        Temporary,  // a new file that takes the target's place at the commit
    };
    Action action = Action::Refuse;
    Opening opening = Opening::AsItIs;
    std::optional<Failure> refusal;
};

Plan planFor(const Target& target);

}  // namespace tally::outputsystem
