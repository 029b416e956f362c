#pragma once
// The zoom steps of the toolkit DPI: 72, 96, 120, 144 and 192.

// Every step maps to itself; step + 1 and step - 1 give the neighbouring
// steps; other values land beside the nearest step on their own side.
int dpiStep(int dpi);
// The DPI reached from startDpi's step after zoom steps up (or down).
unsigned int rescaleDPI(unsigned int startDpi, int zoom);
// Steps from base to current (positive when zoomed in).
int zoomStepsBetween(unsigned int base, unsigned int current);
