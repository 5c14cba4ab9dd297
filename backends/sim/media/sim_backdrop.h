#pragma once

// A picture the simulated host shows instead of its plain scene colour, so the
// device can be seen over a real screenshot of the host.

#include <cstdint>
#include <string>

// Loads a PNG file as the backdrop; false with `error` set (and the backdrop
// unchanged) when it cannot be read.
bool SimLoadBackdropPng(const std::string& path, std::string& error);
// Back to the plain scene colour.
void SimClearBackdrop();

// Bumped by every load and clear, so a picture made from the backdrop can
// tell that it is out of date.
uint64_t SimBackdropVersion();
// Paints the backdrop, scaled to width x height, into `rgba` (sized by the
// caller); false when there is no backdrop.
bool SimPaintBackdrop(uint8_t* rgba, int32_t width, int32_t height);
