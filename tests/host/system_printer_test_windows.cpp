// The spooler's answer for a printer that is not there, which the game says
// in one line and plays on (the CUPS form is tested against a server of the
// test's own in printouts_test.cpp).
#include <gtest/gtest.h>

#include "host/paper/system_printer.h"

namespace hoofbeat {
namespace {

TEST(SystemPrinter, APrinterThatIsNotThereIsSaidAndTakesNothing) {
    const Printout printout{"racing form", {{{"a line"}}}};
    EXPECT_EQ(printerQueueProblem("HOOFBEAT no such printer"), "there is no such printer");
    EXPECT_EQ(sendToPrinter("HOOFBEAT no such printer", printout, "unused.pdf"), "there is no such printer");
}

}  // namespace
}  // namespace hoofbeat
