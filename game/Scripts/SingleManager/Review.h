#pragma once
// Opens the app's page on the platform store (the settings popup's rate button).
#include <string>

#include "game/tools/MonoSingle.h"

namespace Tallmoor {

class Review : public MonoSingle<Review> {
    ENGINE_OBJECT(Review, MonoSingle<Review>)
public:
    static constexpr const char* STORE_DETAILS = "market://details?id=";

    bool useLink = true;

    // The store's details page for this app's application id.
    static std::string StoreUrl();
    void Open();

    static void Bind(engine::TypeBuilder<Review>& b);
};

}  // namespace Tallmoor
