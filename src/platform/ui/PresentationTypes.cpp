/*
 * Fills the type registry and the asset loaders that presentation code depends on. Three static
 * functions each describe one group of types as pairs of a name and a member pointer, and
 * RegisterPresentationTypes runs them before it adds the loaders. The registry is reached through
 * Registry::Get(), while the loaders go to the Assets object passed in. The overload without
 * arguments takes that object from the current runtime.
 */
#include "platform/ui/PresentationTypes.h"

#include "engine/Registry.h"
#include "engine/Runtime.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/BackgroundSprite.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace rf {

// Renderer comes first, and the types that build on it name it with Base, so its sorting fields
// are listed once instead of being repeated in each of them.
static void RegisterRender(Registry& r) {
    r.Register<Camera>("Camera")
        .Field("size", &Camera::size)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth);
    r.Register<Renderer>("Renderer")
        .Field("sortingLayerName", &Renderer::sortingLayerName)
        .Field("sortingOrder", &Renderer::sortingOrder);
    r.Register<LineRenderer>("LineRenderer")
        .Base<Renderer>()
        .Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("width", &LineRenderer::width)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("outlineWidth", &LineRenderer::outlineWidth)
        .Field("outlineColor", &LineRenderer::outlineColor);
    r.Register<SpriteRenderer>("SpriteRenderer")
        .Base<Renderer>()
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size);
    // ParticleBurst goes in through RegisterRecord, not through Register as the component types
    // do, and stands ahead of ParticleSystem with its bursts field.
    r.RegisterRecord<ParticleBurst>("ParticleBurst")
        .Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count);
    r.Register<ParticleSystem>("ParticleSystem")
        .Base<Renderer>()
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("sprite", &ParticleSystem::sprite);
    r.Register<BackgroundSprite>("BackgroundSprite")
        .Field("sprite", &BackgroundSprite::sprite)
        .Field("color", &BackgroundSprite::color);
}

// Graphic is described once, and Image and Text add their own fields to it through Base. A new
// member of a UI class that scenes should load needs a Field line here; without one the registry
// does not know of it.
static void RegisterUi(Registry& r) {
    r.Register<Canvas>("Canvas")
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("screenMatchMode", &Canvas::screenMatchMode)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
    // There is no position entry because the anchored position is the transform's own local
    // position; this component has no member for it.
    r.Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta);
    // The tint has no entry because controls set it while running; the colour listed here is the
    // one before tinting.
    r.Register<Graphic>("Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget);
    // The member type is listed under the name imageType, so data has to use that name. Changing
    // the string would cut existing data off from the field.
    r.Register<Image>("Image")
        .Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("border", &Image::border)
        .Field("preserveAspect", &Image::preserveAspect);
    r.Register<Text>("Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("outlineWidth", &Text::outlineWidth)
        .Field("outlineColor", &Text::outlineColor)
        .Field("shadowOffset", &Text::shadowOffset)
        .Field("shadowColor", &Text::shadowColor);
    r.Register<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("pressedScale", &Button::pressedScale)
        .Field("clickSound", &Button::clickSound)
        .Field("clickVolume", &Button::clickVolume)
        .Field("playClickSound", &Button::playClickSound);
    r.Register<GridLayoutGroup>("GridLayoutGroup")
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("paddingLeft", &GridLayoutGroup::paddingLeft)
        .Field("paddingRight", &GridLayoutGroup::paddingRight)
        .Field("paddingTop", &GridLayoutGroup::paddingTop)
        .Field("paddingBottom", &GridLayoutGroup::paddingBottom)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("centerHorizontally", &GridLayoutGroup::centerHorizontally);
}

static void RegisterAudio(Registry& r) {
    r.Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute);
}

void RegisterPresentationTypes(Assets& assets) {
    Registry& r = Registry::Get();
    RegisterRender(r);
    RegisterUi(r);
    RegisterAudio(r);
    // Mind the argument order in these loaders: the lambdas take the path first, while the
    // factories take the bytes first. Both are strings, so a swap would still compile.
    assets.RegisterLoader<Sprite>(
        [](const std::string& path, const std::string& bytes) { return Sprite::FromPngDeferred(bytes, path); });
    assets.RegisterLoader<Font>(
        [](const std::string& path, const std::string& bytes) { return Font::FromBytes(bytes, path); });
    assets.RegisterLoader<AudioClip>(
        [](const std::string& path, const std::string& bytes) { return AudioClip::FromFile(bytes, path); });
}

// Does nothing at all without a runtime: the component types stay unregistered too, since they go
// in through the other overload. Code that needs the types before a runtime exists has to call
// that overload with an Assets object of its own.
void RegisterPresentationTypes() {
    if (Runtime::HasCurrent()) RegisterPresentationTypes(Runtime::Current().assets());
}

}  // namespace rf
