#pragma once
#include <functional>
#include <string>

#include "host/printouts/printing_backend.h"
#include "host/start/start_options.h"

namespace hoofbeat {

// --print-to NAME: each printout also goes to the system's printer queue NAME.
ProgramOption printToOption(std::string& queue);

// How a program keeps its printouts: on the locale's paper, in the game
// folder's printouts/, and sent to the queue when one is named. A queue that
// is not there is said at once through tell, and the game plays on: each
// printout tries it again.
PrintoutSettings printoutSettings(const std::string& program, const std::string& queue,
                                  std::function<void(const std::string&)> tell);

}  // namespace hoofbeat
