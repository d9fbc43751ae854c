#pragma once
// Registers the advertising components and records with the field registry.
namespace rf {

void RegisterAdsTypes();

}  // namespace rf
