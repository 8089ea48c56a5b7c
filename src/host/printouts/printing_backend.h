#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "host/printouts/paper_size.h"
#include "host/printouts/printout.h"
#include "machine/backend.h"

namespace hoofbeat {

struct PrintoutSettings {
    std::string program;           // names the messages: "hoofbeat"
    std::filesystem::path folder;  // where the PDFs are kept
    Paper paper = Paper::A4;
    std::string queue;                             // the system's printer queue; empty: none
    std::function<void(const std::string&)> tell;  // a one-line message for the player
};

// Any machine, with its printouts kept as pages: it passes everything on
// and follows the printer's lines, form feeds and failures from the
// printout's beginning to its end, when the pages are kept as a PDF and,
// with a queue, sent to the system's printer. A failure that ends the
// program keeps the printout it was in as far as it got.
class PrintingBackend final : public Backend {
public:
    PrintingBackend(Backend& inner, PrintoutSettings settings);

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
    void keep();

    Backend& inner_;
    PrintoutSettings settings_;
    std::optional<Printout> printout_;
};

}  // namespace hoofbeat
