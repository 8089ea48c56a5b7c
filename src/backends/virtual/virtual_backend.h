#pragma once
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "machine/backend.h"

namespace hoofbeat {

// The machine of the tests and of hoofbeat-sim: a clock that jumps when slept
// on, every key typed ahead, a printer that records and fails on request.
struct VirtualMachineSetup {
    double timeOfDay = 43200;
    std::string date = "01-01-2000";
    std::vector<unsigned char> keys;
    std::filesystem::path framesDir;  // empty: no frames
    std::set<int> failingPrinterOps;
};

class VirtualBackend final : public Backend {
public:
    explicit VirtualBackend(VirtualMachineSetup setup);
    double now() override { return clock_; }
    void sleepUntil(double time) override;
    std::optional<unsigned char> takeKey() override;
    void show(const ScreenView&) override {}
    void sound(const ScheduledNote&) override {}
    double timeOfDay() override { return setup_.timeOfDay + clock_; }
    std::string date() override { return setup_.date; }
    bool printLine(std::string_view text) override;
    bool formFeed() override;
    void graphicsFrame(const GraphicsScreen& screen) override;

    const std::vector<std::string>& printed() const { return printed_; }

private:
    VirtualMachineSetup setup_;
    double clock_ = 0;
    std::size_t nextKey_ = 0;
    int framesWritten_ = 0;
    int printerOperations_ = 0;         // lines and form feeds, from 1, for failingPrinterOps
    std::vector<std::string> printed_;  // each line, and "\f" for a form feed
};

}  // namespace hoofbeat
