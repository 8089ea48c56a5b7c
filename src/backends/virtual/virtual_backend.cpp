/*
 * Plays a run from its setup without waiting: sleeping only moves the clock forward, keys come
 * from a list, and printing is recorded.
 */
#include "backends/virtual/virtual_backend.h"

#include <cstdio>
#include <fstream>

namespace hoofbeat {

VirtualBackend::VirtualBackend(VirtualMachineSetup setup) : setup_(std::move(setup)) {}

void VirtualBackend::sleepUntil(double time) {
    if (time > clock_) clock_ = time;
}

std::optional<unsigned char> VirtualBackend::takeKey() {
    if (nextKey_ >= setup_.keys.size()) return std::nullopt;
    unsigned char key = setup_.keys[nextKey_++];
    return key == '\n' ? static_cast<unsigned char>('\r') : key;
}

bool VirtualBackend::printLine(std::string_view text) {
    // The count rises before the lookup, so refused operations count too: with {2}, the first is
    // recorded, the second fails, the third is recorded.
    if (setup_.failingPrinterOps.count(++printerOperations_) > 0) return false;
    printed_.emplace_back(text);
    return true;
}

bool VirtualBackend::formFeed() {
    if (setup_.failingPrinterOps.count(++printerOperations_) > 0) return false;
    printed_.emplace_back("\f");
    return true;
}

void VirtualBackend::graphicsFrame(const GraphicsScreen& screen) {
    if (setup_.framesDir.empty()) return;
    char name[32];
    std::snprintf(name, sizeof name, "%06d.pbm", ++framesWritten_);
    // The stream creates the file but not its directory, so framesDir must exist.
    std::ofstream out(setup_.framesDir / name, std::ios::binary);
    writePbm(screen, out);
}

}  // namespace hoofbeat
