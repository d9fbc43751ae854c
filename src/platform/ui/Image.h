#pragma once
// A picture stretched over its rectangle, tinted by its colour. Filled images show the part of the
// picture given by fillAmount, from the left (or right) edge; sliced images keep `border` sprite pixels
// of each edge unstretched, for panels and buttons.
#include <memory>
#include <string>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace rf {

enum class ImageType { Simple = 0, Filled = 1, Sliced = 2 };
enum class FillOrigin { Left = 0, Right = 1 };

class Image : public Graphic {
  public:
    /// Null draws a plain rectangle of the colour.
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    float fillAmount = 1;
    FillOrigin fillOrigin = FillOrigin::Left;
    /// Sliced: sprite pixels at each edge drawn at one canvas unit per pixel.
    float border = 0;
    /// Simple: keep the picture's aspect inside the rectangle.
    bool preserveAspect = false;

    /// Sizes the rectangle to the picture's pixels.
    void SetNativeSize();
    /// Loads "sprites/<name>.png" (or `name` itself when it has a folder) from the running game's assets;
    /// a missing picture keeps the current one, with an error line.
    bool SetSpriteByName(const std::string& name);

    void Populate(DrawList& list, const RectLayout& rect, float alpha) override;
};

}  // namespace rf
