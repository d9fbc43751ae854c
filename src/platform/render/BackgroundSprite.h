#pragma once
// A picture that fills the whole screen behind the world (the map's scenery). It covers the screen
// keeping its aspect, cropping the overflow equally on both sides.
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "platform/render/Sprite.h"

namespace rf {

class DrawList;

class BackgroundSprite : public Component {
  public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();

    void Draw(DrawList& list, int width, int height, float alpha) const;
};

}  // namespace rf
