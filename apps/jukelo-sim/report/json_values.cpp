#include "apps/jukelo-sim/report/json_values.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "backends/sim/sim_code_page.h"

Json HostTextJson(const char* text) {
    if (text == nullptr) return nullptr;
    return SimHostTextToUtf8(text);
}

Json FloatJson(float value) {
    if (!std::isfinite(value)) return nullptr;
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text - 1, value);
    *written.ptr = '\0';
    return std::strtod(text, nullptr);
}

std::string JsonText(const Json& document) {
    // Every text went through SimHostTextToUtf8, so nothing is ever replaced;
    // the handler only keeps a fault from ending the program.
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}
