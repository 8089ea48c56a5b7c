#pragma once
#include <functional>
#include <optional>
#include <string>

#include "host/printouts/printout.h"
#include "machine/backend.h"

namespace hoofbeat {

// What a front end makes of each finished printout.
using PrintoutFinished = std::function<void(const Printout&)>;

// Any machine, with its printouts followed page by page: it passes
// everything on and keeps the printer's lines, form feeds and failures from
// a printout's beginning to its end, when it hands the printout over. A
// failure that ends the program hands over the printout it was in as far
// as it got.
class PrintingBackend final : public Backend {
public:
    PrintingBackend(Backend& inner, PrintoutFinished finished);

    double now() override { return inner_.now(); }
    void sleepUntil(double time) override { inner_.sleepUntil(time); }
    std::optional<unsigned char> takeKey() override { return inner_.takeKey(); }
    void show(const ScreenView& screen) override { inner_.show(screen); }
    void sound(const ScheduledNote& note) override { inner_.sound(note); }
    double timeOfDay() override { return inner_.timeOfDay(); }
    std::string date() override { return inner_.date(); }
    bool printLine(std::string_view text) override;
    bool formFeed() override;
    void printoutBegun(std::string_view name) override;
    void printoutEnded() override;
    void graphicsFrame(const GraphicsScreen& screen) override { inner_.graphicsFrame(screen); }
    void reportFailure(std::string_view message) override;
    void displayChosen(char displayType) override { inner_.displayChosen(displayType); }
    void fileWriting(const std::string& path, std::size_t offset, std::span<const unsigned char> bytes,
                     bool wholeFile) override {
        inner_.fileWriting(path, offset, bytes, wholeFile);
    }

private:
    PrintoutPage& page();
    void markFailure();
    void handOver();

    Backend& inner_;
    PrintoutFinished finished_;
    std::optional<Printout> printout_;
};

}  // namespace hoofbeat
