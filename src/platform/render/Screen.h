#pragma once
// Size of what we draw into, in pixels. The presentation sets it every frame; headless runs keep the
// default so layout and pointer maths still have a screen to work on.
namespace rf {

struct Screen {
    static int width;
    static int height;
    static void Set(int w, int h);
};

}  // namespace rf
