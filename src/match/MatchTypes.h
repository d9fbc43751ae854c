#pragma once
namespace rf {

/// Registers the match types and their data fields (the match controller, maps, the daily-mission
/// counter the match reports to). Needs the engine, render, UI, character and screen types registered first.
void RegisterMatchTypes();

}  // namespace rf
