// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "OutputPolicy.h"

namespace tally::outputsystem {
namespace {

using Action = Plan::Action;
using Kind = Target::Kind;

// Checks planFor, which turns the facts known about an output target into a Plan, against a table
// of cases. Each row starts from the plain Target that ofKind makes, lets its callback change some
// fields, and names the expected action, opening and refusal. The test's own code creates no file
// or folder: "dir/f" and "dir" are only strings, and the folder name turns up again in the
// expected refusals.
Target ofKind(Kind kind) {
    Target target;
    target.kind = kind;
    target.path = "dir/f";
    target.folder = "dir";
    return target;
}

// Four rows expect the refusal "Permission denied" from this one failure, so its text must stay
// equal to their last column.
const Failure kDenied{"Permission denied"};

struct PolicyCase {
    const char* name;
    // Runs after ofKind has set the kind and paths; an empty callback leaves the target as ofKind
    // made it.
    std::function<void(Target&)> facts;
    Kind kind;
    Action action;
    // Compared only when the plan is to write in place; in the other rows AsItIs just fills the
    // column.
    Opening opening;
    const char* refusal;  // for Action::Refuse
};

// The facts any system may report, each with what is done; a refusal happens before the run.
const PolicyCase kCases[] = {
    {"NewFile", [](Target&) {}, Kind::Missing, Action::Temporary, Opening::AsItIs, ""},
    {"NewFileInAFolderTheUserMayNotWrite", [](Target& t) { t.folderDenied = kDenied; },
     Kind::Missing, Action::Refuse, Opening::AsItIs, "Permission denied"},
    {"NewFileInAnAppendOnlyFolder", [](Target& t) { t.folderAppendOnly = true; }, Kind::Missing,
     Action::Refuse, Opening::AsItIs, "its folder 'dir' is append-only"},
    {"NewFileInAnImmutableFolder",
     [](Target& t) {
         // Both facts are set, and the row expects the text about the immutable folder: the
         // specific reason wins over the system's "Operation not permitted".
         t.folderImmutable = true;
         t.folderDenied = Failure{"Operation not permitted"};
     },
     Kind::Missing, Action::Refuse, Opening::AsItIs, "its folder 'dir' is immutable"},
    {"Folder", [](Target&) {}, Kind::Folder, Action::Refuse, Opening::AsItIs, "Is a directory"},
    {"OpenStream", [](Target&) {}, Kind::Stream, Action::Stream, Opening::AsItIs, ""},
    {"ClosedStream", [](Target& t) { t.streamWritable = false; }, Kind::Stream, Action::Refuse,
     Opening::AsItIs, "Bad file descriptor"},
    {"PipeOrDevice", [](Target&) {}, Kind::Device, Action::InPlace, Opening::AsItIs, ""},
    {"File", [](Target&) {}, Kind::Regular, Action::Temporary, Opening::AsItIs, ""},
    {"FileTheUserMayNotWrite", [](Target& t) { t.fileDenied = kDenied; }, Kind::Regular,
     Action::Refuse, Opening::AsItIs, "Permission denied"},
    {"ImmutableFile",
     [](Target& t) {
         // The same precedence for the file itself: its immutability is named, not the error that
         // comes with it.
         t.immutable = true;
         t.fileDenied = Failure{"Operation not permitted"};
     },
     Kind::Regular, Action::Refuse, Opening::AsItIs, "the file is immutable"},
    {"AppendOnlyFile", [](Target& t) { t.appendOnly = true; }, Kind::Regular, Action::Refuse,
     Opening::AsItIs, "the file is append-only"},
    {"MountPoint", [](Target& t) { t.renamable = false; }, Kind::Regular, Action::InPlace,
     Opening::Truncate, ""},
    {"MountPointTheUserMayNotWrite",
     [](Target& t) {
         // A target that cannot be renamed is otherwise written in place, as the row above shows;
         // a denied file turns that into a refusal.
         t.renamable = false;
         t.fileDenied = kDenied;
     },
     Kind::Regular, Action::Refuse, Opening::AsItIs, "Permission denied"},
    {"WritableFileInAFolderTheUserMayNotWrite", [](Target& t) { t.folderDenied = kDenied; },
     Kind::Regular, Action::InPlace, Opening::Truncate, ""},
    {"WritableFileOfAnotherInAStickyFolder", [](Target& t) { t.stickyForbids = true; },
     Kind::Regular, Action::InPlace, Opening::Truncate, ""},
    {"WritableFileInAnAppendOnlyFolder", [](Target& t) { t.folderAppendOnly = true; },
     Kind::Regular, Action::InPlace, Opening::Truncate, ""},
    {"WritableFileInAnImmutableFolder", [](Target& t) { t.folderImmutable = true; }, Kind::Regular,
     Action::InPlace, Opening::Truncate, ""},
    {"FileAnotherProcessHasOpen", [](Target& t) { t.sharedFile = true; }, Kind::Regular,
     Action::InPlace, Opening::Append, ""},
    {"ReadOnlyFileInAFolderTheUserMayNotWrite",
     [](Target& t) {
         // A denied folder alone still allows writing in place, so it takes both denials to leave
         // no way to write.
         t.fileDenied = kDenied;
         t.folderDenied = kDenied;
     },
     Kind::Regular, Action::Refuse, Opening::AsItIs, "Permission denied"},
};

class OutputPolicy : public testing::TestWithParam<PolicyCase> {};

TEST_P(OutputPolicy, DecidesFromTheFactsAlone) {
    Target target = ofKind(GetParam().kind);
    GetParam().facts(target);
    const Plan plan = planFor(target);
    EXPECT_EQ(plan.action, GetParam().action);
    // A row's opening says nothing about a temporary file, a stream or a refusal, so it is not
    // compared there.
    if (plan.action == Action::InPlace) {
        EXPECT_EQ(plan.opening, GetParam().opening);
    }
    // A reason must be there exactly when the action is Refuse. This holds the plan against
    // itself, so it also catches a plan that carries a reason but goes ahead.
    ASSERT_EQ(plan.refusal.has_value(), plan.action == Action::Refuse);
    if (plan.refusal) {
        EXPECT_EQ(plan.refusal->reason, GetParam().refusal);
    }
}

// The row's name becomes the end of the test's name, as in DecidesFromTheFactsAlone/NewFile.
// GoogleTest takes only letters, digits and underscores there, and no name twice.
INSTANTIATE_TEST_SUITE_P(Targets, OutputPolicy, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tally::outputsystem
