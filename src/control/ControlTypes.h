#pragma once
namespace rf {

/// Registers the controller types and their data fields (player controls, computer opponent).
void RegisterControlTypes();

}  // namespace rf
