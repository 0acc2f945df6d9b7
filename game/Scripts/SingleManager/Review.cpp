/*
 * Joins the fixed store prefix and the application's identifier into an address, and passes it to
 * Application::OpenURL only while useLink is set.
 */
#include "game/Scripts/SingleManager/Review.h"

#include "engine/core/Application.h"
#include "engine/core/TypeBuilder.h"

namespace Tallmoor {

ENGINE_REGISTER(Review, "Tallmoor.Review")

void Review::Bind(engine::TypeBuilder<Review>& b) { b.Field("useLink", &Review::useLink); }

std::string Review::StoreUrl() { return std::string(STORE_DETAILS) + engine::Application::identifier(); }

void Review::Open() {
    if (useLink) engine::Application::OpenURL(StoreUrl());
}

}  // namespace Tallmoor
