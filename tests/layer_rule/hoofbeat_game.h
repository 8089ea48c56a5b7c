#pragma once
// A game file that reaches up into the host layer.
#include "host/journal/journal.h"
