#pragma once
// Components owned by a component and freed by it, with a name and a tag.
#include <cstdint>
#include <string>
#include <vector>

#include "PublishedProperties.h"

namespace ui {

enum class TOperation { opInsert, opRemove };

class TComponent : public IPublished {
public:
    explicit TComponent(TComponent* owner);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return FOwner; }
    const std::vector<TComponent*>& Components() const { return FComponents; }
    TComponent* FindComponent(const std::wstring& name) const;

    // Asks that other be told (Notification with opRemove) when this component is destroyed,
    // so it can drop its reference first. The link is undone when either side goes.
    void FreeNotification(TComponent* other);
    void RemoveFreeNotification(TComponent* other);

    // "Name" and "Tag"; subclasses add theirs.
    const TPropertyList& Published() const override { return PublishedList(); }
    static const TPropertyList& PublishedList();

    std::wstring Name;
    std::intptr_t Tag = 0;

protected:
    virtual void Notification(TComponent* /*component*/, TOperation /*operation*/) {}

private:
    TComponent* FOwner;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
};

} // namespace ui
