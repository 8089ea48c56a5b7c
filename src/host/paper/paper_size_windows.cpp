#include <windows.h>

#include "host/paper/paper_size.h"

namespace hoofbeat {

// The player's regional settings: 1 is Letter and 5 Legal, both 216 mm wide.
Paper paperOfLocale() {
    DWORD size = 0;
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_IPAPERSIZE | LOCALE_RETURN_NUMBER,
                        reinterpret_cast<LPWSTR>(&size), sizeof size / sizeof(WCHAR)) == 0) {
        return Paper::A4;
    }
    return size == 1 || size == 5 ? Paper::Letter : Paper::A4;
}

}  // namespace hoofbeat
