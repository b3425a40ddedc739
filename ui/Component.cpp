/*
 * Components form an ownership tree: each registers with its owner on construction and, when
 * destroyed, first notifies every component linked by FreeNotification, then deletes the
 * components it owns newest first, then unlinks from its owner. Free-notification links are kept
 * on both sides, so either side's destruction or RemoveFreeNotification clears the pair from both
 * lists. PublishedList builds the descriptors for Name and Tag once and reuses them.
 */
#include "Component.h"

#include <algorithm>

namespace ui {

TComponent::TComponent(TComponent* owner) : FOwner(owner) {
    if (FOwner)
        FOwner->FComponents.push_back(this);
}

TComponent::~TComponent() {
    // Those holding a reference to this component drop it before anything else goes.
    while (!FFreeNotifies.empty()) {
        // The link is erased from the other side before it is notified, so the other's later
        // destruction does not call back into this dying component.
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        std::erase(other->FFreeNotifies, this);
        other->Notification(this, TOperation::opRemove);
    }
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

void TComponent::FreeNotification(TComponent* other) {
    if (!other || other == this)
        return;
    // Duplicates are skipped, so a pair appears at most once in each list.
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), other) == FFreeNotifies.end())
        FFreeNotifies.push_back(other);
    if (std::find(other->FFreeNotifies.begin(), other->FFreeNotifies.end(), this) ==
        other->FFreeNotifies.end())
        other->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* other) {
    if (!other)
        return;
    std::erase(FFreeNotifies, other);
    std::erase(other->FFreeNotifies, this);
}

const TPropertyList& TComponent::PublishedList() {
    static const TPropertyList properties = [] {
        TPropertyList list;
        list.Add({L"Name", TTypeKind::String,
                  [](const IPublished& o) { return TPropValue(static_cast<const TComponent&>(o).Name); },
                  [](IPublished& o, const TPropValue& v) {
                      static_cast<TComponent&>(o).Name = std::get<std::wstring>(v);
                  }});
        list.Add({L"Tag", TTypeKind::Int64,
                  [](const IPublished& o) {
                      return TPropValue(static_cast<std::int64_t>(static_cast<const TComponent&>(o).Tag));
                  },
                  [](IPublished& o, const TPropValue& v) {
                      static_cast<TComponent&>(o).Tag = static_cast<std::intptr_t>(std::get<std::int64_t>(v));
                  }});
        return list;
    }();
    return properties;
}

} // namespace ui
