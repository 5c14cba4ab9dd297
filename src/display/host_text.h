#pragma once

// The two small text routines every group of display lines uses.

// The fixed host font set-up made before a group of lines: no justification,
// no text background, no centring, proportional spacing, a one-pixel black
// drop shadow, font style 0.
void ApplyTextPreset();

// Widens the 8-bit text to the host's characters and prints it at x, y
// (screen pixels). A null text prints nothing.
void PrintText(float x, float y, const char* text);
