#pragma once
// The window reaching into the virtual machine.
#include "backends/virtual/virtual_backend.h"
