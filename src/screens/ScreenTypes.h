#pragma once
namespace rf {

/// Registers the screen types and their data fields (menu, in-game screen, backpack, coin counter, continue
/// panel, menu demo). Needs the UI types registered first.
void RegisterScreenTypes();

}  // namespace rf
