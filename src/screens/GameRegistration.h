#pragma once
// Every component and record type of the engine, the adapters and the game, registered in one call so the
// app, the benchmarks, the drills and the tests load the same data the same way.
namespace rf {

class Assets;

/// Registers every type; `assets` receives the texture, font and sound loaders.
void RegisterGameTypes(Assets& assets);

}  // namespace rf
