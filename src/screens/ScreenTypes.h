#pragma once
namespace rf {

/// Registers the screen types and their data fields (menu, in-game screen, backpack, coin counter, continue
/// panel, menu demo). Needs the UI types registered first.
void RegisterScreenTypes();
/// Registers the match controller with its scene fields (the screens it shows among them), the presenter
/// that drives the screens for it, and the back key. Needs the match types registered first.
void RegisterMatchScreenTypes();

}  // namespace rf
