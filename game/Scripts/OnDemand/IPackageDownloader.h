#pragma once
// The pack downloader as the on-demand manager sees it, kept apart from the store's
// delivery service.
#include <functional>
#include <string>

namespace Tallmoor {

class IPackageDownloader {
public:
    using OnComplete = std::function<void(bool success)>;
    using OnProgress = std::function<void(float progress)>;

    virtual ~IPackageDownloader() = default;

    virtual bool IsDownloaded(const std::string& name) = 0;
    // A pack already on the device reports onComplete(true) before this returns.
    virtual void StartDownload(const std::string& name, OnComplete onComplete, OnProgress onProgress) = 0;
    virtual void CancelDownload(const std::string& name) = 0;
    virtual float GetDownloadProgress(const std::string& name) = 0;
    virtual void Cleanup() = 0;
};

}  // namespace Tallmoor
