#pragma once
namespace rf {

/// Registers the progress component and record types (catalog, saved-data views) and their data fields.
void RegisterProgressTypes();

}  // namespace rf
