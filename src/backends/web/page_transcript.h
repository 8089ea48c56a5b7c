#pragma once
// The screen-reader transcript on the page: a stream whose every flush hands
// the page what was written since, for its live region.
#include <sstream>
#include <string>

#include "backends/web/web_page.h"

namespace hoofbeat {

class PageTranscriptBuffer final : public std::stringbuf {
protected:
    int sync() override {
        const std::string text = str();
        if (!text.empty()) page::transcript(text);
        str({});
        return 0;
    }
};

}  // namespace hoofbeat
