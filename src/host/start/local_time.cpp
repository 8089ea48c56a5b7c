/*
 * Reads the computer's clocks for elapsed seconds, the time of day and the date. Elapsed time uses
 * the steady clock, since the system clock can be set while the program runs.
 */
#include "host/start/local_time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace hoofbeat {

namespace {

std::tm localNow(double* fractionOfSecond) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The clamp keeps the fraction from 0 to below 1, even if the conversion to time_t rounds up.
    if (fractionOfSecond != nullptr) {
        *fractionOfSecond =
            std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(seconds)).count();
        *fractionOfSecond = std::clamp(*fractionOfSecond, 0.0, 0.999999);
    }
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    return local;
}

}  // namespace

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double localTimeOfDay() {
    double fraction = 0;
    const std::tm local = localNow(&fraction);
    // tm_sec can be 60 in a leap second; held at 59, the result stays below 86400.
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + std::min(local.tm_sec, 59) + fraction;
}

std::string localDate() {
    const std::tm local = localNow(nullptr);
    char text[40];  // room for any int, though a date needs 10
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
    return text;
}

double TimeOfDayClock::read(double clockNow) {
    if (!given_) return localTimeOfDay();
    if (!firstReadAt_) {
        firstReadAt_ = clockNow;
        return *given_;
    }
    constexpr double secondsADay = 24 * 60 * 60;
    // Given 86390, a reading 20 seconds after the first is 10.
    return std::fmod(*given_ + (clockNow - *firstReadAt_), secondsADay);
}

}  // namespace hoofbeat
