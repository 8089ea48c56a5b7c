#include "host/paper/paper_size.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdint>

namespace hoofbeat {

constexpr int letterWidthMillimetres = 216;

// The C library's paper category (LC_PAPER, or LC_ALL or LANG), read from
// a locale of its own so that the program's own locale stays as it is.
Paper paperOfLocale() {
    const locale_t locale = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) return Paper::A4;
    const auto width = static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, locale)));
    freelocale(locale);
    return width == letterWidthMillimetres ? Paper::Letter : Paper::A4;
}

}  // namespace hoofbeat
