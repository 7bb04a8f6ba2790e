// SPDX-License-Identifier: GPL-3.0-or-later
#include "TApplication.h"
#include "TallyloomU1.h"

using namespace tally;

// Shows the main form and runs the event loop, whose result is the exit status.
int main(int argc, char** argv) {
    TApplication application(argc, argv);
    TTallyloomForm TallyloomForm;
    TallyloomForm.show();
    return TApplication::exec();
}
