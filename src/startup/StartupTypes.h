#pragma once
// Registers the start-up components with the runtime's type table (after the game's own types).
namespace rf {

void RegisterStartupTypes();

}  // namespace rf
