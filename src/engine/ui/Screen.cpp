/*
 * Keeps one size for the whole process in two file-local variables that layout code reads through
 * Screen.
 */
#include "engine/ui/Screen.h"

#include <algorithm>

namespace fp {

namespace {
int gWidth = 1920;
int gHeight = 1080;
} // namespace

int Screen::Width() { return gWidth; }
int Screen::Height() { return gHeight; }

void Screen::SetSize(int width, int height) {
    gWidth = std::max(width, 1);
    gHeight = std::max(height, 1);
}

} // namespace fp
