#include "Component.h"

#include <algorithm>

namespace ui {

TComponent::TComponent(TComponent* owner) : FOwner(owner) {
    if (FOwner)
        FOwner->FComponents.push_back(this);
}

TComponent::~TComponent() {
    // Owned components go first, the newest first; each one unlinks itself.
    while (!FComponents.empty())
        delete FComponents.back();
    if (FOwner) {
        auto& siblings = FOwner->FComponents;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

TComponent* TComponent::FindComponent(const std::wstring& name) const {
    for (TComponent* c : FComponents)
        if (c->Name == name)
            return c;
    return nullptr;
}

} // namespace ui
