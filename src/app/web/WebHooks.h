#pragma once
// What the page's scripts may ask the running game (the browser tests and benchmark read these): the
// visible controls with their rectangles, the player's stickman and the coins, and the work time of the
// frames. Read-only: nothing here changes the game.
namespace rf {

class RenderDevice;
class Runtime;

namespace web_hooks {

void Install(Runtime& runtime, RenderDevice& device);
/// One frame's work, in milliseconds.
void CountFrame(double ms);

}  // namespace web_hooks
}  // namespace rf
