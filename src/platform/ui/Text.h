#pragma once
// A text label in a TrueType font. The text is rendered once into a picture at the screen's pixel size
// and again only when the text, size, wrapping width, edge or screen scale change. Labels over the world
// or a picture take an outline (and optionally a drop shadow) so they read on any sky: both are drawn
// from the same glyph coverage, under the glyphs, and fade with the label's alpha.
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
    /// Width of the dark edge around the glyphs in canvas units; 0 draws none.
    float outlineWidth = 0;
    Color outlineColor{0.05f, 0.05f, 0.08f, 1};
    /// Drop shadow offset in canvas units (x right, y up); zero draws none. It takes the outline's shape
    /// when there is one.
    Vec2 shadowOffset{0, 0};
    Color shadowColor{0, 0, 0, 0.55f};

    Text() { raycastTarget = false; }

    /// Size the text needs in canvas units; with a positive `wrapWidth` lines break to fit it.
    Vec2 Measure(float wrapWidth = 0);
    float preferredWidth() { return Measure().x; }
    float preferredHeight();

    void Populate(DrawList& list, const RectLayout& rect, float alpha) override;
    /// The rendered picture of the last draw (tests read it); null before the first draw.
    const Sprite* Rendered() const { return rendered.get(); }
    /// The outline's coverage picture of the last draw, the size of Rendered(); null without an outline.
    const Sprite* RenderedOutline() const { return outlined.get(); }
    /// Screen position (pixels, bottom-left) where the last draw put Rendered()'s lower-left corner.
    Vec2 RenderedAt() const { return drawnAt; }

  private:
    Font* UseFont();
    void RenderText(int pixelSize, int wrapPixels, int edgePixels);

    std::shared_ptr<Sprite> rendered;
    std::shared_ptr<Sprite> outlined;
    Vec2 drawnAt{0, 0};
    int renderedEdge = -1;
    std::string renderedText;
    int renderedSize = 0, renderedWrap = -1;
    TextAnchor renderedAlign = TextAnchor::UpperLeft;
    float renderedSpacing = 0;
    const Font* renderedFont = nullptr;
    bool fontMissingReported = false;
};

}  // namespace rf
