/*
 * Holds the current screen size; a zero or negative width or height leaves that dimension as it
 * was.
 */
#include "platform/render/Screen.h"

namespace rf {

int Screen::width = 1920;
int Screen::height = 1080;

void Screen::Set(int w, int h) {
    if (w > 0) width = w;
    if (h > 0) height = h;
}

}  // namespace rf
