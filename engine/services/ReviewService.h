// The store's in-app review prompt: request a review flow, then launch it; each step answers with
// an error code (NoError on success).
#pragma once

#include <functional>
#include <memory>

namespace engine {

enum class ReviewErrorCode { NoError = 0, NetworkError = 1, InvalidRequest = 2, InternalError = 3 };

// A review flow ready to launch; launching uses it up.
struct ReviewInfo {
    bool used = false;
};

class IReviewService {
public:
    virtual ~IReviewService() = default;
    virtual void RequestReviewFlow(
        std::function<void(std::shared_ptr<ReviewInfo>, ReviewErrorCode)> answer) = 0;
    virtual void LaunchReviewFlow(std::shared_ptr<ReviewInfo> info,
                                  std::function<void(ReviewErrorCode)> answer) = 0;
};

}  // namespace engine
