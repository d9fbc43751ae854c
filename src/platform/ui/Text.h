#pragma once
// A text label in a TrueType font. The text is rendered once into a picture at the screen's pixel size
// and again only when the text, size, wrapping width or screen scale change.
#include <memory>
#include <string>

#include "engine/Math.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"

namespace rf {

/// Where the text block sits in its rectangle (and how lines align): rows upper, middle, lower.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
  public:
    std::string text;
    /// Null uses fonts/DejaVuSans.ttf.
    std::shared_ptr<Font> font;
    /// Canvas units (reference pixels).
    int fontSize = 30;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    /// Break lines to fit the rectangle's width.
    bool wrap = false;
    float lineSpacing = 1;

    Text() { raycastTarget = false; }

    /// Size the text needs in canvas units; with a positive `wrapWidth` lines break to fit it.
    Vec2 Measure(float wrapWidth = 0);
    float preferredWidth() { return Measure().x; }
    float preferredHeight();

    void Populate(DrawList& list, const RectLayout& rect, float alpha) override;
    /// The rendered picture of the last draw (tests read it); null before the first draw.
    const Sprite* Rendered() const { return rendered.get(); }

  private:
    Font* UseFont();
    void RenderText(int pixelSize, int wrapPixels);

    std::shared_ptr<Sprite> rendered;
    std::string renderedText;
    int renderedSize = 0, renderedWrap = -1;
    TextAnchor renderedAlign = TextAnchor::UpperLeft;
    float renderedSpacing = 0;
    const Font* renderedFont = nullptr;
    bool fontMissingReported = false;
};

}  // namespace rf
