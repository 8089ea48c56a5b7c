/*
 * Turns the --print-to option into a queue name, and that name into the settings for keeping and
 * sending a program's printouts.
 */
#include "host/printouts/printout_options.h"

#include "host/printouts/printout_files.h"
#include "host/printouts/system_printer.h"

namespace hoofbeat {

// The option's action holds queue by reference, so the string must outlive the reading of the
// command line.
ProgramOption printToOption(std::string& queue) {
    return {"--print-to", OptionValue::Always, "NAME", "also send each printout to the printer queue NAME",
            [&queue](const std::optional<std::string>& value) -> std::optional<std::string> {
                if (value->empty()) return "--print-to needs the name of a printer queue";
                queue = *value;
                return std::nullopt;
            }};
}

PrintoutSettings printoutSettings(const std::string& program, const std::string& queue,
                                  std::function<void(const std::string&)> tell) {
    // A problem is only told: the queue goes into the settings all the same.
    if (!queue.empty()) {
        if (const std::string problem = printerQueueProblem(queue); !problem.empty()) {
            tell(program + ": printer queue \"" + queue + "\": " + problem + "; the printouts are kept in " +
                 printoutsFolder + "/");
        }
    }
    return {program, printoutsFolder, paperOfLocale(), queue, std::move(tell)};
}

}  // namespace hoofbeat
