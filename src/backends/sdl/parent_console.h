#pragma once

namespace hoofbeat {

// A desktop program started from a console writes there: --help, --version
// and every message on standard error reach the console it was started
// from. Standard streams the starter sent elsewhere (a file, a pipe) stay
// where they go. A program that has its console already is left as it is.
void reachParentConsole();

}  // namespace hoofbeat
