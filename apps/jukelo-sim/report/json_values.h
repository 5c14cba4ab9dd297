#pragma once

// JSON values of the plug-in's data for the previewer's reports, written
// through nlohmann-json: keys in the order given, texts always valid UTF-8,
// numbers never a bare inf or nan.

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

// The host's 8-bit text as a JSON string (read as Windows-1252, see
// SimHostTextToUtf8); null for none.
Json HostTextJson(const char* text);
// A float as its shortest decimal form (0.54, not 0.5400000214576721); null
// when it is infinite or not a number, which JSON cannot hold.
Json FloatJson(float value);
// The document as text: indented by two, ending in a line break.
std::string JsonText(const Json& document);
