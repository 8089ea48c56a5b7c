#pragma once
// The virtual machine reaching up into the host layer.
#include "host/start/start_options.h"
