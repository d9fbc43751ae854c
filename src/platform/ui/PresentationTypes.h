#pragma once
// Registers the render, UI and audio component types (so scenes and templates load them) and the
// loaders of their assets: PNG pictures, TrueType fonts and WAV sounds.
namespace rf {

class Assets;

/// Component types into the registry, and the asset loaders into `assets`.
void RegisterPresentationTypes(Assets& assets);
/// The same, on the running game's assets when there is a runtime.
void RegisterPresentationTypes();

}  // namespace rf
