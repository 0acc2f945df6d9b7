#pragma once
// Outcomes and stages of the resource module's loads.
namespace framework {

enum class LoadResourceStatus { Success, NotExist, NotReady, DependencyError, TypeError, AssetError };
const char* ToString(LoadResourceStatus status);

// The stage a load agent's helper reports with its progress.
enum class LoadResourceProgress { Unknown, ReadResource, LoadResource, LoadAsset };

}  // namespace framework
